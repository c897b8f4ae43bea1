#pragma once
// Hands the meta block of a server reply to the reply, or to every element of a reply
// list, in list order. A reply takes it through ReceiveMeta(meta) (a response packet passes
// it on to its info block). A missing reply or list is handed back as it is.
#include <memory>
#include <vector>

namespace Brevik {

class ResponseMetaApplier {
  public:
    template <class Reply, class Meta>
    static Reply* Apply(Reply* reply, const Meta& meta) {
        if (reply == nullptr) return nullptr;
        reply->ReceiveMeta(meta);
        return reply;
    }

    template <class Reply, class Meta>
    static std::shared_ptr<Reply> Apply(std::shared_ptr<Reply> reply, const Meta& meta) {
        Apply(reply.get(), meta);
        return reply;
    }

    template <class Reply, class Meta>
    static std::vector<Reply>* Apply(std::vector<Reply>* list, const Meta& meta) {
        if (list == nullptr) return nullptr;
        for (auto& reply : *list) Apply(ElementPointer(reply), meta);
        return list;
    }

  private:
    template <class Reply>
    static Reply* ElementPointer(Reply& reply) {
        return &reply;
    }
    template <class Reply>
    static Reply* ElementPointer(std::shared_ptr<Reply>& reply) {
        return reply.get();
    }
};

}  // namespace Brevik

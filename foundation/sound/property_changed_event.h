#pragma once
// PropertyChangedEvent: "this property of that object changed", for view models and
// settings. Handlers get the sender and the property's name. Subscribe gives an id for
// Unsubscribe; handlers may subscribe or unsubscribe while the event is being raised (the
// change takes effect from the next raise). Frame-loop only.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Brevik::Core {

class PropertyChangedEvent {
  public:
    using Handler = std::function<void(const void* sender, std::string_view propertyName)>;

    int Subscribe(Handler handler) {
        const int id = ++lastId_;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Raise(const void* sender, std::string_view propertyName) const {
        const auto snapshot = handlers_;
        for (const auto& [id, handler] : snapshot)
            if (handler) handler(sender, propertyName);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace Brevik::Core

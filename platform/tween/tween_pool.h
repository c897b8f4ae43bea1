#pragma once
// Internal: storage that lets a steady loop of starting and killing tweens allocate
// nothing once warm. BlockPool keeps freed blocks by size class for the next tween of the
// same kind; PoolAllocator hands them to shared count blocks and containers (it holds the
// pool, so a block freed after its manager is gone still finds it). InlineFunction is a
// call-back that keeps a callable of up to its buffer size in place (larger ones go to
// the heap), where std::function would allocate for any capture beyond two pointers.
// Frame-loop only.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace eng::tween::detail {

class BlockPool {
  public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() {
        for (auto& head : free_)
            while (head) {
                Node* n = head;
                head = n->next;
                ::operator delete(n);
            }
    }

    void* Allocate(std::size_t bytes) {
        const std::size_t c = Class(bytes);
        if (c >= kClasses) return ::operator new(bytes);
        if (Node* n = free_[c]) {
            free_[c] = n->next;
            --count_[c];
            return n;
        }
        return ::operator new((c + 1) * kGrain);
    }
    void Deallocate(void* p, std::size_t bytes) noexcept {
        const std::size_t c = Class(bytes);
        if (c >= kClasses || count_[c] >= MaxFree(c)) {
            ::operator delete(p);
            return;
        }
        auto* n = static_cast<Node*>(p);
        n->next = free_[c];
        free_[c] = n;
        ++count_[c];
    }

  private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;  // blocks up to 2 KiB (a core with its call-backs)
    // Kept free per class: 4 MiB of blocks, at least 4096 (a burst of floating texts
    // needs thousands of small count blocks at once; freeing and allocating them again at
    // every burst would make steady frames allocate).
    static constexpr std::size_t kMaxFreeBytesPerClass = std::size_t{4} << 20;
    static constexpr std::size_t kMinFreePerClass = 4096;
    static constexpr std::size_t MaxFree(std::size_t c) {
        const std::size_t byBytes = kMaxFreeBytesPerClass / ((c + 1) * kGrain);
        return byBytes > kMinFreePerClass ? byBytes : kMinFreePerClass;
    }
    static std::size_t Class(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGrain; }

    Node* free_[kClasses] = {};
    std::size_t count_[kClasses] = {};
};

template <class T>
struct PoolAllocator {
    using value_type = T;
    explicit PoolAllocator(std::shared_ptr<BlockPool> p) : pool(std::move(p)) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(pool->Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { pool->Deallocate(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const {
        return pool == other.pool;
    }

    std::shared_ptr<BlockPool> pool;
};

// Destroys an object placed in a pool block and gives the block back.
template <class T>
struct PoolDelete {
    std::shared_ptr<BlockPool> pool;
    void operator()(T* p) const noexcept {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        p->~T();
        pool->Deallocate(p, sizeof(T));
    }
};

template <class Sig, std::size_t Size = 48>
class InlineFunction;

template <class R, class... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
  public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}  // NOLINT: like std::function
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: like std::function
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(f)) return;  // an empty std::function or null pointer
        }
        if constexpr (Fits<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
        } else {
            heap_ = new D(std::forward<F>(f));
        }
        ops_ = &OpsFor<D>::ops;
    }
    InlineFunction(const InlineFunction& other) {
        if (other.ops_) other.ops_->copy(other, *this);
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.ops_) other.ops_->move(other, *this);
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other) {
            InlineFunction copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.ops_) other.ops_->move(other, *this);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        return ops_->call(Target(), std::forward<Args>(args)...);
    }

  private:
    template <class D>
    static constexpr bool Fits =
        sizeof(D) <= Size &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(const InlineFunction&, InlineFunction&);
        void (*move)(InlineFunction&, InlineFunction&) noexcept;
        void (*destroy)(InlineFunction&) noexcept;
    };
    template <class D>
    struct OpsFor {
        static D* Of(const InlineFunction& f) {
            if constexpr (Fits<D>) {
                return std::launder(reinterpret_cast<D*>(const_cast<unsigned char*>(f.buffer_)));
            } else {
                return static_cast<D*>(f.heap_);
            }
        }
        static R Call(void* p, Args&&... args) {
            return std::invoke(*static_cast<D*>(p), std::forward<Args>(args)...);
        }
        static void Copy(const InlineFunction& from, InlineFunction& to) {
            if constexpr (Fits<D>) {
                ::new (static_cast<void*>(to.buffer_)) D(*Of(from));
            } else {
                to.heap_ = new D(*Of(from));
            }
            to.ops_ = from.ops_;
        }
        static void Move(InlineFunction& from, InlineFunction& to) noexcept {
            if constexpr (Fits<D>) {
                ::new (static_cast<void*>(to.buffer_)) D(std::move(*Of(from)));
                Of(from)->~D();
            } else {
                to.heap_ = std::exchange(from.heap_, nullptr);
            }
            to.ops_ = std::exchange(from.ops_, nullptr);
        }
        static void Destroy(InlineFunction& f) noexcept {
            if constexpr (Fits<D>) {
                Of(f)->~D();
            } else {
                delete Of(f);
                f.heap_ = nullptr;
            }
        }
        static constexpr Ops ops{&Call, &Copy, &Move, &Destroy};
    };

    void* Target() const {
        return heap_ ? heap_ : static_cast<void*>(const_cast<unsigned char*>(buffer_));
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(*this);
        ops_ = nullptr;
    }

    // The call reads these first: they lead, so a call touches one stretch of memory.
    const Ops* ops_ = nullptr;
    void* heap_ = nullptr;
    alignas(std::max_align_t) unsigned char buffer_[Size];
};

}  // namespace eng::tween::detail

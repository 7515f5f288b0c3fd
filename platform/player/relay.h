#pragma once
// Hands work from any thread to the thread of a QObject, without blocking the
// caller and safely even while that object is going away: once detached, or
// once the object is destroyed before the work is delivered, the work is
// dropped.

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace player {

class Relay {
public:
    Relay() = default;
    explicit Relay(QObject* target) : shared_(std::make_shared<Shared>(target)) {}

    // Thread-safe. Returns at once; `work` runs later on the target's thread.
    void post(std::function<void()> work) const
    {
        if (!shared_)
            return;
        const std::lock_guard lock(shared_->mutex);
        if (shared_->target)
            QMetaObject::invokeMethod(shared_->target, std::move(work), Qt::QueuedConnection);
    }

    // Called on the target's thread before the target is destroyed; later
    // posts are dropped. Every copy of this relay is detached with it.
    void detach() const
    {
        if (!shared_)
            return;
        const std::lock_guard lock(shared_->mutex);
        shared_->target = nullptr;
    }

private:
    struct Shared {
        explicit Shared(QObject* target) : target(target) {}
        std::mutex mutex;
        QObject* target;
    };
    std::shared_ptr<Shared> shared_;
};

}  // namespace player

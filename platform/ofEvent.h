#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

// An event that calls member functions of listening objects, in ascending priority and, at equal
// priority, in the order they were added. notify() may run on any thread: it holds the event's own
// lock only while it copies the listener list, then calls each listener under that listener's own
// lock, so a listener removed on another thread is never called after its removal has returned.
template <class T>
class ofEvent {
public:
    template <class L>
    void add(L* object, void (L::*method)(T&), int priority) {
        auto listener = std::make_shared<MemberListener<L>>(object, method, priority);
        std::shared_ptr<Listener> replaced;
        {
            std::lock_guard<std::mutex> guard(mutex);
            replaced = detachSame(*listener);
            auto after = std::upper_bound(listeners.begin(), listeners.end(), priority,
                                          [](int p, const std::shared_ptr<Listener>& l) { return p < l->priority; });
            listeners.insert(after, std::move(listener));
        }
        retire(replaced);
    }

    // Removes the listener with this object and method, whatever its priority. Waits for a call of
    // it that is running on another thread to finish.
    template <class L>
    void remove(L* object, void (L::*method)(T&), int priority) {
        std::shared_ptr<Listener> removed;
        {
            std::lock_guard<std::mutex> guard(mutex);
            removed = detachSame(MemberListener<L>(object, method, priority));
        }
        retire(removed);
    }

    void notify(T& args) {
        std::vector<std::shared_ptr<Listener>> snapshot;
        {
            std::lock_guard<std::mutex> guard(mutex);
            snapshot = listeners;
        }
        for (const auto& listener : snapshot) {
            std::lock_guard<std::recursive_mutex> guard(listener->lock);
            if (!listener->removed) listener->call(args);
        }
    }

    std::size_t size() const {
        std::lock_guard<std::mutex> guard(mutex);
        return listeners.size();
    }

private:
    struct Listener {
        explicit Listener(int priority) : priority(priority) {}
        virtual ~Listener() = default;
        virtual void call(T& args) = 0;
        virtual bool isSame(const Listener& other) const = 0;

        const int priority;
        std::recursive_mutex lock;  // recursive: a listener may remove itself while it runs
        bool removed = false;       // guarded by lock
    };

    template <class L>
    struct MemberListener : Listener {
        MemberListener(L* object, void (L::*method)(T&), int priority)
            : Listener(priority), object(object), method(method) {}
        void call(T& args) override { (object->*method)(args); }
        bool isSame(const Listener& other) const override {
            auto o = dynamic_cast<const MemberListener*>(&other);
            return o && o->object == object && o->method == method;
        }

        L* const object;
        void (L::*const method)(T&);
    };

    // Takes the listener that is the same as `like` out of the list; caller holds `mutex`.
    std::shared_ptr<Listener> detachSame(const Listener& like) {
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const std::shared_ptr<Listener>& l) { return l->isSame(like); });
        if (it == listeners.end()) return nullptr;
        std::shared_ptr<Listener> found = *it;
        listeners.erase(it);
        return found;
    }

    // Marks a listener taken out of the list, so that copies of the list held by running notify()
    // calls skip it; waits for a call of it on another thread to finish.
    static void retire(const std::shared_ptr<Listener>& listener) {
        if (!listener) return;
        std::lock_guard<std::recursive_mutex> guard(listener->lock);
        listener->removed = true;
    }

    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Listener>> listeners;
};

// Adding a listener that is already there (same object and method) replaces it, so it runs once.
template <class T, class L>
void ofAddListener(ofEvent<T>& event, L* object, void (L::*method)(T&), int priority) {
    event.add(object, method, priority);
}

template <class T, class L>
void ofRemoveListener(ofEvent<T>& event, L* object, void (L::*method)(T&), int priority) {
    event.remove(object, method, priority);
}

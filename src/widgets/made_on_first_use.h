#pragma once

#include <functional>
#include <utility>

namespace zr5 {

// A window made the first time it is wanted and kept from then on, so that it holds its state
// between openings. Most sessions open few of the editor's windows; making every one at
// start-up would only delay the main window.
template <typename Window>
class MadeOnFirstUse {
public:
    explicit MadeOnFirstUse(std::function<Window*()> make) : make_(std::move(make)) {}

    Window* get() {
        if (window_ == nullptr) {
            window_ = make_();
        }
        return window_;
    }
    Window* operator->() { return get(); }
    Window& operator*() { return *get(); }

    // The window if it has been made, without making it.
    Window* made() const { return window_; }

private:
    std::function<Window*()> make_;
    Window* window_ = nullptr;
};

}  // namespace zr5

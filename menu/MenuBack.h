// Escape, the controller's Back button and the phone's back key: one panel
// back, from the topmost panel shown.
#pragma once

namespace parkline {

class MenuManager;

class MenuBack {
public:
    explicit MenuBack(MenuManager& menu) : m_(menu) {}
    // Returns whether a panel was closed.
    bool Back();

private:
    MenuManager& m_;
};

}  // namespace parkline

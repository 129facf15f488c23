// MenuItemLabel: a button that is a text (any node, usually a Label). Pressed, it grows by a fifth;
// disabled, it turns grey.
#pragma once
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    using MenuItem::init;
    bool init(Node* label, const Callback& callback);

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    void setDisabledColor(const Color3B& c) { disabledColor_ = c; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    Node* label_ = nullptr;
    float originalScale_ = 1;
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_{126, 126, 126};
};

}  // namespace engine

// MenuItemSprite: a button made of pictures (any nodes, usually sprites): the normal one, the one
// shown while pressed, and the one shown while disabled. Missing selected/disabled pictures fall
// back to the normal one. The item takes the normal picture's size.
#pragma once
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();
    Node* normal_ = nullptr;  // children of this item
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine

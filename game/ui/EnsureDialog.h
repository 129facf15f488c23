// The shop's purchase confirmation: the "ensure" text with Yes and No. Modal. The shop's item
// list that opens it sets what Yes does (buying the card it remembered).
#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace engine {
class Label;
}
class FocusNavigator;

class EnsureDialog : public engine::Node {
public:
    static EnsureDialog* create();
    bool init() override;
    void setOnConfirm(std::function<void()> onConfirm) { onConfirm_ = std::move(onConfirm); }
    void onYes();
    void onNo();

    engine::Label* message = nullptr;
    FocusNavigator* navigator = nullptr;

private:
    std::function<void()> onConfirm_;
};

// Small text and number conversions and a button layout helper used by the menus and the shop.
#pragma once
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class GameUtil : public engine::Ref {
public:
    static GameUtil* getInstance();

    std::string intToString(int n) const;
    // The integer a text stream reads from the start of text; 0 when none can be read.
    int stringToInt(const std::string& text) const;
    // text + "_" + n, e.g. "weapon_3": the shop and the selection screens name pictures this way.
    std::string stringCat(const std::string& text, int n) const;
    // Splits at the first space; without a space both parts receive the whole text.
    void mySplit(const std::string& text, std::string& first, std::string& second) const;
    std::string getFullPath(const std::string& fileName) const;
    // The pressed image grows to 1.12; both are centred on the same point of the button.
    void setButtonTouchMode(engine::Node* normal, engine::Node* pressed) const;

private:
    GameUtil() = default;
};

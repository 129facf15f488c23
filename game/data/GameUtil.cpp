/*
 * Converts numbers to and from text, splits and joins strings, resolves file paths and lines up
 * the two pictures of a button; the shared object holds no state.
 */
#include "game/data/GameUtil.h"

#include <sstream>

#include "engine/resource/FileUtils.h"
#include "engine/scene/Node.h"

GameUtil* GameUtil::getInstance() {
    static GameUtil* instance = new GameUtil();
    return instance;
}

std::string GameUtil::intToString(int n) const {
    std::ostringstream s;
    s << n;
    return s.str();
}

int GameUtil::stringToInt(const std::string& text) const {
    std::istringstream s(text);
    int n = 0;
    // Text such as 12abc gives 12; text with no leading number, or one too big for an int, gives
    // 0.
    if (!(s >> n)) return 0;
    return n;
}

std::string GameUtil::stringCat(const std::string& text, int n) const { return text + "_" + intToString(n); }

void GameUtil::mySplit(const std::string& text, std::string& first, std::string& second) const {
    size_t at = text.find(' ');
    if (at == std::string::npos) {
        first = text;
        second = text;
        return;
    }
    // Later spaces stay in the second part: "a b c" gives "a" and "b c".
    first = text.substr(0, at);
    second = text.substr(at + 1);
}

std::string GameUtil::getFullPath(const std::string& fileName) const {
    return engine::FileUtils::getInstance()->fullPathForFilename(fileName);
}

void GameUtil::setButtonTouchMode(engine::Node* normal, engine::Node* pressed) const {
    if (!normal || !pressed) return;
    pressed->setScale(1.12f);
    // The pressed node's size sets the centre for both, so 100 by 40 puts them at 50, 20.
    const engine::Size& size = pressed->getContentSize();
    engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    for (engine::Node* n : {normal, pressed}) {
        n->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        n->setPosition(centre);
    }
}

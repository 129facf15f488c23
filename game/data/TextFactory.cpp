#include "game/data/TextFactory.h"

#include "engine/resource/FileUtils.h"

namespace {
const char* kTextFile = "tables/text.plist";
}

TextFactory* TextFactory::instance_ = nullptr;

TextFactory* TextFactory::getInstance() {
    if (!instance_) instance_ = new TextFactory();
    return instance_;
}

void TextFactory::destroy() {
    delete instance_;
    instance_ = nullptr;
}

TextFactory::TextFactory() {
    // A missing or malformed file is reported by the reader (one line naming it); every text then
    // reads as empty.
    texts_ = engine::FileUtils::getInstance()->getValueMapFromFile(kTextFile);
}

std::string TextFactory::getText(const std::string& key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::string();
    return it->second.asString();
}

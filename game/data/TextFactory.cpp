#include "game/data/TextFactory.h"

#include "engine/base/Log.h"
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
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(kTextFile)) {
        engine::logError("text", "%s: file not found; every text reads as empty", kTextFile);
        return;
    }
    texts_ = files->getValueMapFromFile(kTextFile);
    if (texts_.empty())
        engine::logError("text", "%s: not a dictionary of texts; every text reads as empty", kTextFile);
}

std::string TextFactory::getText(const std::string& key) const {
    auto it = texts_.find(key);
    if (it == texts_.end()) return std::string();
    return it->second.asString();
}

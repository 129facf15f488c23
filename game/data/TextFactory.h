// The player-facing texts of the dialogs and tutorials, read once from "tables/text.plist".
// Keys: "ensure" (purchase confirmation), "h%d" (in-level tutorial steps), "t%d" (shop tutorial).
#pragma once
#include <string>

#include "engine/base/Value.h"

class TextFactory {
public:
    static TextFactory* getInstance();
    // Forgets the texts; the next getInstance() reads the file again (tests use this).
    static void destroy();

    // The text stored under key, or the empty text.
    std::string getText(const std::string& key) const;

private:
    TextFactory();
    engine::ValueMap texts_;
    static TextFactory* instance_;
};

// Shared by the fuzz targets: quiet logging, and the input as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Log.h"

namespace fuzzsupport {

inline void quiet() {
    static bool once = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)once;
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzsupport

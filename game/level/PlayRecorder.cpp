#include "game/level/PlayRecorder.h"

#include "engine/base/Log.h"

void PlayRecorder::levelStarted(const GameLayer* layer, const std::string& path, const std::string& mapName,
                                int viewWidth, int viewHeight) {
    if (path.empty() || open_ || done_) return;
    done_ = true;
    layer_ = layer;
    open(path, mapName, viewWidth, viewHeight);
}

void PlayRecorder::levelDestroyed(const GameLayer* layer) {
    if (!layer || layer != layer_) return;
    close();
    layer_ = nullptr;
}

void PlayRecorder::open(const std::string& path, const std::string& mapName, int viewWidth, int viewHeight) {
    out_.open(path, std::ios::trunc);
    open_ = static_cast<bool>(out_);
    if (!open_) engine::logError("record", "\"%s\" cannot be written", path.c_str());
    else out_ << "# " << mapName << "\n" << LevelScript::formatView(viewWidth, viewHeight) << "\n";
}

void PlayRecorder::record(long frame, LevelScript::Control control, bool pressed) {
    if (!open_) return;
    out_ << LevelScript::formatControl(frame, control, pressed) << "\n";
    out_.flush();
}

void PlayRecorder::close() {
    if (open_) out_.close();
    open_ = false;
}

void PlayRecorder::reset() {
    close();
    layer_ = nullptr;
    done_ = false;
}

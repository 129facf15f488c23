/*
 * Turns session events into script lines: each event is formatted, mostly by LevelScript, and
 * handed to line, which writes and flushes it. While no file is open line drops the text, so a
 * failed open leaves the other calls without effect.
 */
#include "game/level/PlayRecorder.h"

#include "engine/base/Log.h"

void PlayRecorder::open(const std::string& path) {
    // An ofstream that is still open refuses another open, so the earlier recording is closed
    // first.
    close();
    out_.open(path, std::ios::trunc);
    open_ = static_cast<bool>(out_);
    if (!open_) engine::logError("record", "\"%s\" cannot be written", path.c_str());
    else line("# a session recorded by ironleap --record; replay it with --script");
}

void PlayRecorder::line(const std::string& text) {
    // Empty text is skipped rather than written as a blank line.
    if (!open_ || text.empty()) return;
    // Flushed line by line: a session ended by a kill keeps everything up to it.
    out_ << text << "\n";
    out_.flush();
}

void PlayRecorder::sceneStarted(const std::string& name) { line("@scene " + name); }

void PlayRecorder::view(int width, int height) { line(LevelScript::formatView(width, height)); }

void PlayRecorder::input(long frame, const engine::GLView::QueuedInput& in) {
    using Kind = LevelScript::Command::Kind;
    using Phase = engine::GLView::TouchPhase;
    // Keys leave early because phase, point and id are used for touches only.
    if (in.isKey) {
        line(LevelScript::formatKey(frame, in.key, in.pressed));
        return;
    }
    // Any phase other than these three is recorded as a cancel.
    const Kind kind = in.phase == Phase::BEGAN   ? Kind::TouchDown
                      : in.phase == Phase::MOVED ? Kind::TouchMove
                      : in.phase == Phase::ENDED ? Kind::TouchUp
                                                 : Kind::TouchCancel;
    line(LevelScript::formatTouch(frame, kind, in.point, in.id));
}

void PlayRecorder::record(long frame, LevelScript::Control control, bool pressed) {
    line(LevelScript::formatControl(frame, control, pressed));
}

void PlayRecorder::close() {
    if (open_) out_.close();
    open_ = false;
}

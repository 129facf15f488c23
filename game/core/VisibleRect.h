// The view's visible rectangle (design points), read from the Director on every call, and its
// nine named points. Every scene places its pictures with it.
#pragma once
#include "engine/base/Types.h"

class VisibleRect {
public:
    static engine::Rect getVisibleRect();
    static engine::Vec2 left();
    static engine::Vec2 right();
    static engine::Vec2 top();
    static engine::Vec2 bottom();
    static engine::Vec2 center();
    static engine::Vec2 leftTop();
    static engine::Vec2 rightTop();
    static engine::Vec2 leftBottom();
    static engine::Vec2 rightBottom();
};

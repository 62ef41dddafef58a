#pragma once

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/TestApp.h"

/// Presses the mouse in the middle of the object's rectangle and lets go there.
inline void Press(TestApp& t, SceneObject& o) {
    UiSystem::Current().Layout();
    const Vector2 at = o.GetComponent<RectTransform>()->ScreenRect().Center();
    InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseDown, at));
    t.Frame();
    InputSystem::Current().Feed(InputEvent::Mouse(InputEvent::Kind::MouseUp, at));
    t.Frame();
}

/// The same, on the object of that name.
inline void Press(TestApp& t, const char* name) {
    SceneObject* o = t->FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    Press(t, *o);
}

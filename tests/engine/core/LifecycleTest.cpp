#include <gtest/gtest.h>

#include "engine/core/World.h"

TEST(Smoke, Builds) {
    engine::World w;
    w.scenes().Register("A", [](engine::Scene& s) { s.CreateObject("x"); });
    ASSERT_NE(w.scenes().LoadScene("A"), nullptr);
    w.StepFrames(2);
    EXPECT_NE(w.Find("x"), nullptr);
}

// The host's safe-area inset of a panel's content frame, in portrait and in landscape.
#include <gtest/gtest.h>

#include "PanelFixture.h"

namespace toyfront::test {
namespace {

using engine::Vector2;

// Checks how the safeSize sent by the host moves the edges of a panel's content frame. A panel
// asks with onChannelInfo when it is created and leaves a listener in the receiver's ActionCh; the
// callChannel answer serves it and fills width in landscape or hight in portrait. The layout's
// orientation must be known by then, so the tests that choose it create the panel hidden with
// GetPanel, set IsPortrait and only then show it.
class SafeAreaTest : public PanelFixture {
protected:
    // Edges of the frame in the panel's space (canvas units), as drawn now.
    struct Edges {
        float left, right, bottom, top;
    };
    // Position plus scaled rectangle, so an unfinished pop or drop would show in the result. With
    // a centred pivot, a frame 1240 high at y = -20 has its top at -20 + 620 = 600 and its bottom
    // at -640; in a panel 1280 high that is 40 off the top and 0 off the bottom.
    static Edges EdgesOf(const BasePanel* p) {
        engine::RectTransform* form = p->formTransForm.get();
        const engine::Vector3 at = form->transform()->localPosition();
        const float scale = form->transform()->localScale().x;
        const engine::Rect r = form->rect();
        return {at.x + r.xMin() * scale, at.x + r.xMax() * scale, at.y + r.yMin() * scale,
                at.y + r.yMax() * scale};
    }
    static Edges EdgesOfPanel(const BasePanel* p) {
        const engine::Rect r = engine::RectTransform::Of(p)->rect();
        return {r.xMin(), r.xMax(), r.yMin(), r.yMax()};
    }
};

TEST_F(SafeAreaTest, InsetFollowsTheOrientationOfTheLayout) {
    struct Row {
        Vector2 screen;
        bool portrait;
        int safeSize;
        Edges inset;  // how far each frame edge lies inside the panel's edge
        int hight, width;
        const char* why;
    } rows[] = {
        {{1280, 720}, false, 40, {40, 40, 0, 0}, 0, 40, "landscape: a notch at either side"},
        {{2400, 1080}, false, 64, {64, 64, 0, 0}, 0, 64, "a wide phone: canvas units, whatever the screen"},
        {{720, 1280}, true, 40, {0, 0, 0, 40}, 40, 0, "portrait: the top comes down"},
        {{1280, 720}, false, 0, {0, 0, 0, 0}, 0, 0, "no notch: the template layout"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        rt.GetSystem<engine::RenderSystem>().setScreenSize(r.screen);
        // Otherwise the safeSize of the row before could still answer this row's request.
        host->ClearAnswers();
        // Must be in place before GetPanel, because creating the panel is what sends
        // onChannelInfo.
        host->AnswerCalls("onChannelInfo", "callChannel",
                          "{\"safeSize\": " + std::to_string(r.safeSize) + "}");
        ProbePanel* p = ui().GetPanel<ProbePanel>();
        p->IsPortrait = r.portrait;
        ui().ShowPanel<ProbePanel>();
        Frames(30);  // the answer arrives in the next frame; the entrance is over by 0.32 s
        engine::CanvasSystem::Get().UpdateLayout();

        EXPECT_EQ(p->hight, r.hight);
        EXPECT_EQ(p->width, r.width);
        const Edges frame = EdgesOf(p), panel = EdgesOfPanel(p);
        EXPECT_FLOAT_EQ(frame.left - panel.left, r.inset.left);
        EXPECT_FLOAT_EQ(panel.right - frame.right, r.inset.right);
        EXPECT_FLOAT_EQ(frame.bottom - panel.bottom, r.inset.bottom);
        EXPECT_FLOAT_EQ(panel.top - frame.top, r.inset.top);

        // Showing it again (entrance animation and all) keeps it.
        ui().ShowPanel<ProbePanel>();
        Frames(30);
        const Edges again = EdgesOf(p);
        EXPECT_FLOAT_EQ(again.top, frame.top);
        EXPECT_FLOAT_EQ(again.bottom, frame.bottom);
        EXPECT_FLOAT_EQ(again.left, frame.left);

        // The inset is asked for at creation, so the next row needs a new panel and not this one
        // shown again.
        engine::Object::DestroyImmediate(p->gameObject());
        ui().panelDic.clear();
    }
}

TEST_F(SafeAreaTest, InsetArrivingDuringTheExitDoesNotMakeTheFrameJump) {
    ProbePanel* p = ui().GetPanel<ProbePanel>();
    p->IsPortrait = true;
    ui().ShowPanel<ProbePanel>();
    Frames(30);
    ui().HidePanel<ProbePanel>();
    Frames(10);
    const float before = p->formTransForm->transform()->localPosition().y;
    // Sent by hand, since no answer was scripted: the listener has been waiting since the panel
    // was created.
    host->Send("callChannel", R"({"safeSize": 40})");
    Frames(1);
    const float after = p->formTransForm->transform()->localPosition().y;
    EXPECT_LT(after, before) << "still dropping";
    // From frame 10 to 11 of 30 the out-quint drop covers (2/3)^5 - (19/30)^5 = 0.03 of 1100,
    // about 33 units, so 60 lets the normal step through.
    EXPECT_GT(after, before - 60.f) << "no jump from the new layout";
    EXPECT_EQ(p->hight, 40);
}

TEST_F(SafeAreaTest, WithoutAnAnswerTheTemplateLayoutStays) {
    ProbePanel* p = ui().ShowPanel<ProbePanel>();
    Frames(30);
    EXPECT_EQ(p->formTransForm->offsetMin(), Vector2(0, 0));
    EXPECT_EQ(p->formTransForm->offsetMax(), Vector2(0, 0));
    EXPECT_EQ(receiver->ActionCh.size(), 1u) << "the listener still waits";
}

TEST_F(SafeAreaTest, AnAnswerForAPanelAlreadyGoneIsHarmless) {
    ProbePanel* p = ui().ShowPanel<ProbePanel>();
    // Destroyed before any answer, while its listener is still in ActionCh and refers to a panel
    // that no longer exists.
    engine::Object::DestroyImmediate(p->gameObject());
    ui().panelDic.clear();
    host->Send("callChannel", R"({"safeSize": 40})");
    Frames(2);
    EXPECT_TRUE(receiver->ActionCh.empty()) << "the listener was served";
    // Created after the old answer was used up, so its own request is still open and width keeps
    // its 0.
    ProbePanel* fresh = ui().ShowPanel<ProbePanel>();
    Frames(2);
    EXPECT_EQ(fresh->width, 0) << "the old answer was not the new panel's";
}

}  // namespace
}  // namespace toyfront::test

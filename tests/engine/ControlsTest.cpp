// Extension controls: the slider's value and its value-changed event, the scroll view's offsets,
// dragging and clipping, the table view's cells, and typing into the edit box stand-in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "extensions/ControlSlider.h"
#include "extensions/EditBox.h"
#include "extensions/ScrollView.h"
#include "extensions/TableView.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "support/EngineTest.h"

namespace qx {
namespace {

// The image's own reference is dropped once the texture has been made from it, so a caller has
// only the returned sprite to deal with.
Sprite* solidSprite(int w, int h) {
    auto* image = new Image();
    image->initWithSize(w, h);
    Texture2D* texture = Texture2D::createWithImage(image);
    image->release();
    return Sprite::createWithTexture(texture);
}

// Reads the value from the sender while the event is being delivered, so the tests also prove that
// the slider stores its new value before it fires. The cast is unchecked: register this listener
// with sliders only.
class ValueListener : public Ref {
public:
    void onChanged(Ref* sender, unsigned int event) {
        values.push_back(static_cast<ControlSlider*>(sender)->getValue());
        events.push_back(event);
    }
    std::vector<float> values;
    std::vector<unsigned int> events;
};

class ControlsTest : public qxtest::EngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the scene is run on the engine it prepares.
        EngineTest::SetUp();
        scene = runScene();
    }
    ControlSlider* makeSlider() {
        // Track and progress are both 200 wide. The expected positions below rest on that width:
        // over a range of 0 to 1, one unit of x is worth 0.005.
        ControlSlider* slider = ControlSlider::create(solidSprite(200, 20), solidSprite(200, 20), solidSprite(20, 30));
        EXPECT_NE(slider, nullptr);
        return slider;
    }
    Scene* scene = nullptr;
};

TEST_F(ControlsTest, SliderSetValueClampsAndAlwaysFires) {
    ControlSlider* slider = makeSlider();
    ValueListener listener;
    slider->setMinimumValue(0.f);
    slider->setMaximumValue(0.9f);
    slider->addTargetWithActionForControlEvents(&listener, control_selector(ValueListener::onChanged),
                                                Control::VALUE_CHANGED);
    slider->setValue(0.5f);
    slider->setValue(0.5f);  // unchanged, still an event
    // Both ends clamp: 2 is stored as the maximum 0.9 and -1 as the minimum 0, and the listener
    // hears the clamped value, not the one asked for.
    slider->setValue(2.f);
    slider->setValue(-1.f);
    EXPECT_EQ(listener.values, (std::vector<float>{0.5f, 0.5f, 0.9f, 0.f}));
    // The round brackets matter: they build four copies of the event code, one for each call of
    // setValue so far.
    EXPECT_EQ(listener.events, (std::vector<unsigned int>(4, Control::VALUE_CHANGED)));

    // The thumb and the progress follow the value.
    slider->setValue(0.45f);
    // 0.45 is half of the range 0 to 0.9, so the thumb stands at half of the 200 wide track and
    // the progress is cut to 100.
    EXPECT_NEAR(slider->getThumbSprite()->getPositionX(), 100.f, 1e-3);
    EXPECT_NEAR(slider->getProgressSprite()->getContentSize().width, 100.f, 1e-3);

    // The removal names the same target, selector and event as the registration.
    slider->removeTargetWithActionForControlEvents(&listener, control_selector(ValueListener::onChanged),
                                                   Control::VALUE_CHANGED);
    slider->setValue(0.1f);
    // Four events from the first calls and one from 0.45 make five; the 0.1 set after the removal
    // adds none.
    EXPECT_EQ(listener.values.size(), 5u);

    // A minimum at or above the maximum pushes the maximum up.
    slider->setMinimumValue(3.f);
    // The maximum was 0.9, below the new minimum of 3, and comes out one above that minimum. The
    // value, 0.1 until then, is lifted to 3.
    EXPECT_EQ(slider->getMaximumValue(), 4.f);
    EXPECT_EQ(slider->getValue(), 3.f);
}

TEST_F(ControlsTest, SliderFollowsTheFingerAtItsPriority) {
    ControlSlider* slider = makeSlider();
    ValueListener listener;
    slider->setTouchPriority(-259);
    slider->setPosition(Vec2(300, 300));  // by its centre: the track runs x 200..400
    slider->addTargetWithActionForControlEvents(&listener, control_selector(ValueListener::onChanged),
                                                Control::VALUE_CHANGED);
    int menuTaps = 0;
    MenuItem* under = MenuItem::create([&](Ref*) { ++menuTaps; });
    // The item fills the whole area under the slider, so a touch that the slider leaves alone
    // shows up in menuTaps.
    under->setContentSize(Size(1136, 640));
    under->setAnchorPoint(Vec2::ZERO);
    Menu* menu = Menu::create(under, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    scene->addChild(slider);

    touchBegan(Vec2(250, 300));
    // The value comes from x along the track: (250 - 200) / 200 = 0.25. The move to 350 then gives
    // 0.75, and 900 lies past the right end and is held at 1.
    EXPECT_NEAR(slider->getValue(), 0.25f, 1e-4);
    touchMoved(Vec2(350, 290));
    EXPECT_NEAR(slider->getValue(), 0.75f, 1e-4);
    touchMoved(Vec2(900, 290));
    EXPECT_EQ(slider->getValue(), 1.f);
    touchEnded(Vec2(900, 290));
    EXPECT_EQ(menuTaps, 0) << "the slider swallows its touch";
    EXPECT_FALSE(slider->isSelected());
    // One event for the touch and one for each of the two moves are the least to expect; more are
    // allowed, so only the last value is pinned down.
    ASSERT_GE(listener.values.size(), 3u);
    EXPECT_EQ(listener.values.back(), 1.f);

    // Outside the track it takes nothing; disabled neither.
    tap(Vec2(300, 400));
    EXPECT_EQ(menuTaps, 1);
    // Disabled, the slider lets a touch on its own track through to the menu, and its value stays
    // at 1.
    slider->setEnabled(false);
    tap(Vec2(300, 300));
    EXPECT_EQ(menuTaps, 2);
    EXPECT_EQ(slider->getValue(), 1.f);
}

class ScrollCounter : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

TEST_F(ControlsTest, ScrollViewClampsItsOffsetWhenNotBounceable) {
    ScrollView* view = ScrollView::create(Size(100, 100));
    ASSERT_NE(view, nullptr);
    ScrollCounter counter;
    view->setDelegate(&counter);
    view->setBounceable(false);
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(100, 400));
    EXPECT_EQ(view->getContentSize(), Size(100, 400));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(100, 400));
    // View height minus content height, 100 - 400 = -300, is the lowest offset: there the top edge
    // of the content meets the top edge of the view.
    EXPECT_EQ(view->getMinContainerOffset(), Vec2(0, -300));

    struct Case {
        Vec2 asked;
        Vec2 expected;
    };
    // In turn: an offset within -300..0 is kept, one below is raised to -300, one above is lowered
    // to 0, and a sideways offset is dropped because the content is no wider than the view.
    for (Case c :
         {Case{{0, -120}, {0, -120}}, Case{{0, -500}, {0, -300}}, Case{{0, 50}, {0, 0}}, Case{{-40, -10}, {0, -10}}}) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.expected) << c.asked.x << "," << c.asked.y;
    }
    // One notice for each of the four offsets set, clamped or not; the earlier setContentSize sent
    // none although the delegate was already in place.
    EXPECT_EQ(counter.scrolls, 4);

    // Content shorter than the view is pinned to the top.
    view->setContentSize(Size(100, 40));
    view->setContentOffset(Vec2(0, 0));
    // The lowest offset is now 100 - 40 = 60, which is above 0, so the 0 asked for becomes 60.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 60));

    // Bounceable views take any offset.
    view->setBounceable(true);
    view->setContentOffset(Vec2(0, -500));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
}

TEST_F(ControlsTest, ScrollViewAnimatedOffsetArrivesInABounce) {
    ScrollView* view = ScrollView::create(Size(100, 100));
    ScrollCounter counter;
    view->setDelegate(&counter);
    view->setContentSize(Size(100, 400));
    scene->addChild(view);
    // With the animation flag the call only starts the move: the offset read straight after it is
    // still the old one, and the frames run below carry it to its goal.
    view->setContentOffset(Vec2(0, -200), true);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // The extra sixtieth of a second gives the move one more frame, so that rounding in the summed
    // frame times can't leave it just short of its end.
    advanceSeconds(ScrollView::BOUNCE_DURATION + 1.0 / 60);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    EXPECT_GE(counter.scrolls, 5) << "the delegate hears each frame of the move";
    // Once the goal is reached the notices must stop; five more frames may not raise the count.
    int settled = counter.scrolls;
    runFrames(5);
    EXPECT_EQ(counter.scrolls, settled);
}

TEST_F(ControlsTest, ScrollViewDragMovesTheContainerWithinItsLimits) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setPosition(Vec2(100, 100));
    view->setBounceable(false);
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(200, 600));
    // 200 - 600 = -400 is the lowest offset, so the drag upwards below has the full 400 to travel.
    view->setContentOffset(Vec2(0, -400));  // the top of the content in view
    scene->addChild(view);
    EXPECT_EQ(view->getTouchPriority(), -259);

    touchBegan(Vec2(150, 150));
    touchMoved(Vec2(170, 250));  // up by 100: the content follows, x is locked
    // The finger rose from 150 to 250, so -400 + 100 = -300; its 20 to the right are ignored in a
    // vertical view.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
    EXPECT_TRUE(view->isDragging());
    touchMoved(Vec2(170, 900));
    // Another 650 up would give 350, which is clamped to 0 because the view doesn't bounce.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    touchEnded(Vec2(170, 900));
    EXPECT_FALSE(view->isDragging());

    // Outside the view rectangle, or with touches off, nothing moves.
    touchBegan(Vec2(50, 50));
    touchMoved(Vec2(50, 10));
    touchEnded(Vec2(50, 10));
    view->setTouchEnabled(false);
    touchBegan(Vec2(150, 150));
    touchMoved(Vec2(150, 100));
    touchEnded(Vec2(150, 100));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ControlsTest, ScrollViewDoesNotSwallowAndRowMenusWinTaps) {
    ScrollView* view = ScrollView::create(Size(200, 200));
    view->setContentSize(Size(200, 600));
    int rowTaps = 0;
    MenuItem* row = MenuItem::create([&](Ref*) { ++rowTaps; });
    row->setContentSize(Size(200, 50));
    row->setAnchorPoint(Vec2::ZERO);
    Menu* menu = Menu::create(row, nullptr);
    menu->setPosition(Vec2::ZERO);
    // The same priority as the view's default, so the order of registration decides who is asked
    // first.
    menu->setTouchPriority(-259);
    view->getContainer()->addChild(menu);
    scene->addChild(view);

    tap(Vec2(100, 25));
    EXPECT_EQ(rowTaps, 1) << "the row's menu registered after the view is asked first";
    // Scrolled out of the view it still takes touches: clipping is visual only.
    view->setBounceable(true);
    // The row now covers y 300 to 350 while the view ends at 200. Bouncing has to be on, or the
    // offset would be clamped and the row would stay in view.
    view->setContentOffset(Vec2(0, 300));
    tap(Vec2(100, 325));
    EXPECT_EQ(rowTaps, 2);
}

TEST_F(ControlsTest, ScrollViewClipsItsChildrenToTheView) {
    ScrollView* view = ScrollView::create(Size(50, 40));
    view->setPosition(Vec2(10, 20));
    // Larger than the 50 by 40 view in both directions, so the content would spill over without
    // the clip.
    Sprite* content = solidSprite(300, 300);
    content->setAnchorPoint(Vec2::ZERO);
    view->getContainer()->addChild(content);
    scene->addChild(view);

    Image* target = new Image();
    target->initWithSize(200, 200);
    Renderer* renderer = Renderer::getInstance();
    renderer->beginTarget(target, 1.f, Size(200, 200));
    // Recording is switched on and the list emptied just before the visit, so that the list holds
    // the draw calls of this view alone.
    renderer->setRecording(true);
    renderer->clearDrawCalls();
    view->visit();
    // A copy, because clearDrawCalls empties the renderer's list before the checks below read it.
    std::vector<Renderer::DrawCall> calls = renderer->getDrawCalls();
    renderer->setRecording(false);
    renderer->clearDrawCalls();
    EXPECT_FALSE(renderer->hasScissor()) << "the clip is popped after the children";
    renderer->endTarget();
    target->release();

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].scissored);
    EXPECT_EQ(calls[0].scissor, Rect(10, 20, 50, 40));
}

// Serves as both data source and delegate. Row 0 is 40 high and the others 20, so three rows add
// up to 80, and a layout that assumed equal heights would fail.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Size tableCellSizeForIndex(TableView*, size_t idx) override { return Size(100, idx == 0 ? 40.f : 20.f); }
    TableViewCell* tableCellAtIndex(TableView* table, size_t) override {
        // A null from dequeueCell means there is no cell to reuse and a new one is created; the
        // counter tells the two cases apart.
        TableViewCell* cell = table->dequeueCell();
        reused += cell ? 1 : 0;
        return cell ? cell : TableViewCell::create();
    }
    size_t numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    size_t count = 3;
    int reused = 0;
    std::vector<size_t> touched;
};

TEST_F(ControlsTest, TableViewLaysOutCellsFromTheTopAndReportsTaps) {
    Rows rows;
    TableView* table = TableView::create(&rows, Size(100, 60));
    ASSERT_NE(table, nullptr);
    table->setDelegate(&rows);
    table->reloadData();
    ASSERT_EQ(table->getCellCount(), 3u);
    EXPECT_EQ(table->getContentSize(), Size(100, 80));
    // Rows stack downwards from the top of the 80 high content: row 0 spans y 40 to 80, row 1
    // spans 20 to 40 and row 2 spans 0 to 20. The positions are the lower edges.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 40));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -20)) << "the first row shows at the top";

    scene->addChild(table);
    tap(Vec2(50, 45));  // container y 65: row 0
    tap(Vec2(50, 5));   // container y 25: row 1
    EXPECT_EQ(rows.touched, (std::vector<size_t>{0, 1}));

    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(table->getCellCount(), 2u);
    // The first load found nothing to reuse. The second finds the cells of the first and takes one
    // for each of its two rows.
    EXPECT_EQ(rows.reused, 2);
}

// All callbacks write to one list, so the test can check their order across kinds as well as their
// content.
class BoxListener : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("text:" + text); }
    void editBoxReturn(EditBox* box) override { calls.push_back("return:" + box->getText()); }
    std::vector<std::string> calls;
};

TEST_F(ControlsTest, EditBoxTakesTypedTextUpToItsMaximum) {
    EditBox* box = EditBox::create(Size(300, 40));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(300, 40));
    BoxListener listener;
    box->setDelegate(&listener);
    box->setPlaceHolder("e-mail");
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    box->setInputMode(EditBox::InputMode::EMAIL_ADDRESS);
    box->setMaxLength(6);

    // The maximum counts characters, not bytes: the six that fit take seven bytes, as the accented
    // one needs two in UTF-8.
    box->insertText("h\xC3\xA9llo world");  // "héllo world": 6 characters fit
    EXPECT_EQ(box->getText(), "h\xC3\xA9llo ");
    box->insertText("x");  // full
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();  // removes the two-byte character whole
    EXPECT_EQ(box->getText(), "h");
    box->pressReturn();
    // Typing alone begins the edit. The "x" typed into the full box leaves no entry, each deletion
    // leaves one, and the return key ends the edit before it reports the return.
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"began", "text:h\xC3\xA9llo ", "text:h\xC3\xA9llo", "text:h\xC3\xA9ll",
                                        "text:h\xC3\xA9l", "text:h\xC3\xA9", "text:h", "ended", "return:h"}));
    EXPECT_FALSE(box->isEditing());

    // Code may set any text; the settings stay as given.
    box->setText("somebody@example.com");
    EXPECT_EQ(box->getText(), "somebody@example.com");
    EXPECT_EQ(box->getPlaceHolder(), "e-mail");
    EXPECT_EQ(box->getReturnType(), EditBox::KeyboardReturnType::DONE);
    EXPECT_EQ(box->getInputMode(), EditBox::InputMode::EMAIL_ADDRESS);
}

}  // namespace
}  // namespace qx

// The brick game's set-up, wall, states and step; the power-ups are in DxballGameLayerPowerUps.cpp.

#include "side_experiences/DxballGameLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Touch.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/ParseUtils.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "side_experiences/DxballGameContactListener.h"
#include "side_experiences/DxballSideExperienceRatesService.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/StandInPicture.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "DxballGameLayer";
constexpr const char* kBarsFont = "game_LobbyFontBig_bars_font";
constexpr const char* kCountDownFont = "game_count_down_font";
constexpr const char* kFallbackFont = "LobbyFontBig";
// The three countdown labels share this tag; removeSceneViews() looks the tag up until nothing is
// found, so it must not be given to other children of the layer.
constexpr int kCountDownLabelTag = 1701112367;
// The pictures a game's start shows: its two bars and the information popup with its start button.
constexpr const char* kTimerBar = "game_timer_bar";
constexpr const char* kScoreBar = "game_score_bar";
constexpr const char* kInfoPopup = "game_popup_info_bg";
constexpr const char* kStartButton = "game_popup_info_start_btn_static";
constexpr const char* kStartButtonPressed = "game_popup_info_start_btn_pressed";

// The sizes (design points) of the package's pictures, shown as stand-ins while the package is not on the
// device, so the wall, the paddle and the ball keep their geometry.
const std::map<std::string, Size>& standInSizes() {
    // Built on the first call and then kept. The keys are the bare picture names, before themed()
    // is applied, so a lookup with a themed name falls through to the default size.
    static const std::map<std::string, Size> kSizes = {
        {"game_paddle", Size(120.f, 24.f)},
        {"game_ball", Size(20.f, 20.f)},
        {"game_block_0", Size(52.f, 22.f)},
        {"game_block_1", Size(52.f, 22.f)},
        {"game_block_2", Size(52.f, 22.f)},
        {"game_block_3", Size(52.f, 22.f)},
        {"game_block_4", Size(52.f, 22.f)},
        {"game_block_5", Size(52.f, 22.f)},
        {"game_timer_bar", Size(220.f, 60.f)},
        {"game_score_bar", Size(220.f, 60.f)},
        {"game_popup_info_bg", Size(600.f, 400.f)},
        {"game_popup_info_start_btn_static", Size(200.f, 70.f)},
        {"game_popup_info_start_btn_pressed", Size(200.f, 70.f)},
        {"game_special_piercing_ball", Size(40.f, 40.f)},
        {"game_special_guns", Size(40.f, 40.f)},
        {"game_special_explosion", Size(40.f, 40.f)},
        {"game_special_guns_paddle", Size(130.f, 30.f)},
        {"game_special_guns_paddle_bullet", Size(8.f, 20.f)},
    };
    return kSizes;
}

// A name missing from the table gives 40 x 40 points instead of an error, so a new picture with
// another shape needs its own entry.
Size standInSize(const std::string& name) {
    auto it = standInSizes().find(name);
    return it == standInSizes().end() ? Size(40.f, 40.f) : it->second;
}

std::string themed(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, DxballGameLayer::kTheme);
}

SoundHelper* sound() {
    return getSharedSoundHelper();
}

// Without a sound helper the effect is skipped and the game goes on.
void playEffect(const std::string& name) {
    if (SoundHelper* helper = sound()) helper->playStageEffect(name, DxballGameLayer::kTheme);
}

// Minutes are not padded and seconds are: 125 becomes "2:05" and 9 becomes "0:09".
std::string timeText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%01d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Sprites are placed in points and bodies in metres. A position must pass through this division
// before it reaches Box2D, or the body would stand far from its picture.
b2Vec2 toMetres(const Vec2& point) {
    return b2Vec2(point.x / DxballGameLayer::kPointsPerMetre, point.y / DxballGameLayer::kPointsPerMetre);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------

std::vector<std::string> DxballGameLayer::startPictures() {
    // These names are already themed, while picture() and standInSize() take the bare ones.
    std::vector<std::string> names;
    for (const char* name : {kTimerBar, kScoreBar, kInfoPopup, kStartButton, kStartButtonPressed})
        names.push_back(themed(name));
    return names;
}

int DxballGameLayer::patternIndexForId(int id) {
    // Brings a stored or advanced id into 0 to kPatternCount - 1, so it can index brickPatterns().
    // An id equal to kPatternCount wraps to 0, and a negative one gives 0 because % would keep its
    // sign.
    return id < 0 ? 0 : id % kPatternCount;
}

DxballGameLayer* DxballGameLayer::createWithBgboardSize(const Size& boardSize, const Vec2& boardPosition) {
    auto* layer = new (std::nothrow) DxballGameLayer();
    if (layer && layer->initWithBgboardSize(boardSize, boardPosition)) {
        layer->autorelease();
        return layer;
    }
    // Reached when the allocation failed, where delete does nothing, or when init failed. In the
    // second case the destructor runs on a layer that has no world yet, so the teardown has to
    // accept a missing world.
    delete layer;
    return nullptr;
}

bool DxballGameLayer::initWithBgboardSize(const Size& boardSize, const Vec2& boardPosition) {
    if (!Layer::init()) return false;
    // The window, board, gap and pattern fields are inputs of the wall and the world, so they are
    // filled before resetStateAndBuildWall() runs at the end.
    m_windowSize = Director::getInstance()->getWinSize();
    m_boardSize = boardSize;
    m_boardPosition = boardPosition;
    m_launchImpulse = 15.f;
    m_maxBallSpeed = 20.f;
    m_minBallSpeed = 12.f;
    m_blockGap = 5.f;
    const int stored = AppSettings::getPatternIdInDxballSideExperienceForTheme(kTheme);
    m_patternId = patternIndexForId(stored);
    if (stored < 0)
        SmartLogger::log("DxballGameLayer::initWithBgboardSize - stored pattern %d, pattern 0 used", stored);
    m_ratesService = DxballSideExperienceRatesService::create();
    // This reference is given back in the destructor. The service may be null: the code that reads
    // the time limit then uses the default one.
    QX_SAFE_RETAIN(m_ratesService);
    // The pool owns one reference to each label it holds. A label that cannot be made is left out,
    // so the pool may start smaller than its nominal size, even empty.
    for (int i = 0; i < kScoreLabelPoolSize; ++i) {
        if (LabelBMFont* pooled = makeScoreLabel()) {
            pooled->retain();
            m_scoreLabelPool.push_back(pooled);
        }
    }
    resetStateAndBuildWall();
    return true;
}

DxballGameLayer::~DxballGameLayer() {
    QX_SAFE_RELEASE_NULL(m_ratesService);
    // Stops the game and drops the world while the layer's members still exist, since the sprites
    // are found through the bodies and the touch delegate must not outlive the layer.
    removeSceneViews();
    for (LabelBMFont* pooled : m_scoreLabelPool) pooled->release();
    m_scoreLabelPool.clear();
    for (Sprite* block : m_blockList) block->release();
    m_blockList.clear();
}

Sprite* DxballGameLayer::picture(const std::string& name) const {
    return StandInPicture::create(themed(name), standInSize(name), kOwner);
}

LabelBMFont* DxballGameLayer::label(const std::string& text, const std::string& font) const {
    LabelBMFont* made = LabelBMFont::create(text, Tools::fontNameByStageWithStageWithNoCache(font, kTheme));
    // The theme's font comes first, then the lobby font. The result is null when neither loads, so
    // callers test it before use.
    if (!made) made = LabelBMFont::create(text, Tools::fontNameForName(kFallbackFont));
    if (made && made->getTexture()) made->getTexture()->setAntiAliasTexParameters();
    return made;
}

LabelBMFont* DxballGameLayer::makeScoreLabel() const {
    LabelBMFont* made = label("+1", kBarsFont);
    if (made) made->setVisible(false);
    return made;
}

// Builds the attract state in a fixed order: the world comes first because the paddle's joint
// needs the ground body and the bricks need a world to hold their bodies. The paddle's own set-up
// also installs the contact listener.
void DxballGameLayer::resetStateAndBuildWall() {
    m_running = false;
    m_timerPaused = true;
    // Zero means that no piercing loop is playing; onLostBall() stops a loop for any other value.
    m_piercingSoundHandle = 0;
    m_score = 0;
    m_explosionMode = false;
    m_ballEffectEmitter = nullptr;
    m_state = State::ATTRACT;
    initWorld();
    initPaddle();
    startPaddleAutoMovement();
    initBlocksWithPatternId(patternIndexForId(m_patternId));
    scheduleStep();
}

void DxballGameLayer::resetGame() {
    resetStateAndBuildWall();
}

void DxballGameLayer::scheduleStep() {
    // The flag makes repeated calls harmless. A reset schedules the step, and so does the end of a
    // countdown, where it may already be running.
    if (m_stepScheduled) return;
    schedule(schedule_selector(DxballGameLayer::tick));
    m_stepScheduled = true;
}

void DxballGameLayer::unscheduleStep() {
    unschedule(schedule_selector(DxballGameLayer::tick));
    m_stepScheduled = false;
}

// ---- the world -----------------------------------------------------------------------------------------

void DxballGameLayer::initWorld() {
    // Replacing the world destroys the former one with its bodies, fixtures and joints, so raw
    // pointers into it are worthless from here on. The slight downward gravity acts on the ball,
    // while the paddle switches it off for itself.
    m_world = std::make_unique<b2World>(b2Vec2(0.f, -0.1f));
    b2BodyDef ground;
    ground.position.Set(0.f, 0.f);
    m_groundBody = m_world->CreateBody(&ground);
    const float w = m_windowSize.width / kPointsPerMetre;
    const float h = m_windowSize.height / kPointsPerMetre;
    auto edge = [this](const b2Vec2& from, const b2Vec2& to) {
        // Box2D clones the shape in CreateFixture, so this local shape may end with the lambda.
        b2EdgeShape shape;
        shape.SetTwoSided(from, to);
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 0.f;
        def.friction = 0.2f;
        def.restitution = 0.f;
        def.filter = collisionFilter(kWallCategory, kWallMask);
        return m_groundBody->CreateFixture(&def);
    };
    // The bottom and top edges are kept as fixture pointers so that they can be told apart from
    // the side edges, which are not stored.
    m_bottomWall = edge(b2Vec2(0.f, 0.f), b2Vec2(w, 0.f));
    edge(b2Vec2(0.f, 0.f), b2Vec2(0.f, h));
    m_topWall = edge(b2Vec2(0.f, h), b2Vec2(w, h));
    edge(b2Vec2(w, h), b2Vec2(w, 0.f));
}

// The position is in metres. The sprite is stored as a plain pointer and not retained, so it must
// stay alive for as long as somebody may read it through spriteOf().
b2Body* DxballGameLayer::createBody(b2BodyType type, const b2Vec2& position, Sprite* sprite) {
    b2BodyDef def;
    def.type = type;
    def.position = position;
    def.awake = true;
    def.allowSleep = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    return m_world->CreateBody(&def);
}

b2Filter DxballGameLayer::collisionFilter(uint16_t category, uint16_t mask) {
    b2Filter f;
    f.categoryBits = category;
    f.maskBits = mask;
    return f;
}

b2Fixture* DxballGameLayer::addBoxFixture(b2Body* body, const Size& size, float density, float friction,
                                          float restitution, uint16_t category, uint16_t mask, uintptr_t tag,
                                          bool sensor) {
    b2PolygonShape box;
    // SetAsBox takes half extents: a brick 52 points wide passes 26 points, turned into metres.
    // The tag goes to the fixture's user data, whereas the body's user data holds the sprite.
    box.SetAsBox(size.width / 2.f / kPointsPerMetre, size.height / 2.f / kPointsPerMetre);
    b2FixtureDef def;
    def.shape = &box;
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = sensor;
    def.filter = collisionFilter(category, mask);
    def.userData.pointer = tag;
    return body->CreateFixture(&def);
}

Sprite* DxballGameLayer::spriteOf(b2Body* body) {
    // The ground body carries no sprite and gives null, so code that walks the world's body list
    // must test the result.
    return body ? reinterpret_cast<Sprite*>(body->GetUserData().pointer) : nullptr;
}

void DxballGameLayer::initPaddle() {
    m_paddleSprite = picture("game_paddle");
    const Size size = m_paddleSprite->getContentSize();
    // The height follows the picture: 24 points give a centre at 104.4.
    // putPaddleBackToInitPosition() uses the same formula, so the two must change together.
    m_paddleSprite->setPosition(Vec2(m_windowSize.width / 2.f, 4.35f * size.height));
    addChild(m_paddleSprite, 0, kPaddleTag);

    m_paddleBody = createBody(b2_dynamicBody, toMetres(m_paddleSprite->getPosition()), m_paddleSprite);
    // The body is dynamic so that impulses can move it, and without gravity it does not sink
    // between pushes.
    m_paddleBody->SetGravityScale(0.f);
    const float hw = size.width / 2.f / kPointsPerMetre;
    const float hh = size.height / 2.f / kPointsPerMetre;
    m_paddleFixture = addBoxFixture(m_paddleBody, size, 10.f, 0.4f, 0.1f, kPaddleCategory, kPaddleMask);

    const b2Vec2 quads[2][4] = {
        {b2Vec2(0.75f * hw, 0.f), b2Vec2(hw, 0.f), b2Vec2(hw, 1.1f * hh), b2Vec2(0.75f * hw, 1.1f * hh)},
        {b2Vec2(0.f, 0.f), b2Vec2(0.25f * hw, 0.f), b2Vec2(0.25f * hw, 1.1f * hh), b2Vec2(0.f, 1.1f * hh)},
    };
    // The two quads are in the body's local metres and rise to 1.1 times the half height: 13.2
    // points on a 24 point paddle, above the main box's 12. A ball coming down there meets the
    // quad first, with full restitution and no friction.
    for (int i = 0; i < 2; ++i) {
        b2PolygonShape quad;
        quad.Set(quads[i], 4);
        b2FixtureDef side;
        side.shape = &quad;
        side.density = 100.f;
        side.friction = 0.f;
        side.restitution = 1.f;
        side.filter = collisionFilter(kPaddleCategory, kPaddleSideMask);
        m_paddleSideFixtures[i] = m_paddleBody->CreateFixture(&side);
    }

    // The joint ties the paddle to the ground body along the x axis, so it can slide sideways but
    // neither rise nor turn when the ball hits it.
    b2PrismaticJointDef slide;
    slide.Initialize(m_paddleBody, m_groundBody, m_paddleBody->GetWorldCenter(), b2Vec2(1.f, 0.f));
    // Joined bodies do not collide by default. The walls are fixtures of the ground body, so
    // without this flag the paddle could slide through the side edges.
    slide.collideConnected = true;
    m_world->CreateJoint(&slide);

    m_contactListener = std::make_unique<DxballGameContactListener>();
    // The world keeps a plain pointer to the listener, which this layer owns. The listener must
    // therefore be detached before it is freed, as removeSceneViews() does.
    m_world->SetContactListener(m_contactListener.get());
    m_touchJoint = nullptr;
}

void DxballGameLayer::startPaddleAutoMovement() {
    if (!m_paddleSprite) return;
    // Pushes at once and then every 3 seconds until the sprite's actions are stopped, which
    // startGame() does.
    m_paddleSprite->runAction(RepeatForever::create(
        Sequence::create(TZFuncHelper::create([this] { pushPaddle(); }), DelayTime::create(3.f), nullptr)));
}

void DxballGameLayer::pushPaddle() {
    if (!m_paddleBody) return;
    const float direction = m_pushDirection ? 1.f : -1.f;
    // Flipping the direction on each push makes the paddle swing to and fro instead of resting
    // against one wall.
    m_pushDirection = !m_pushDirection;
    // Half the maximum speed times the draw, plus half the minimum, cut to a whole number. With 20
    // and 12, a draw of 0 gives 6, 0.55 gives 11 and 1 gives 16. The cap below keeps a large draw
    // within the int range.
    const double size =
        std::trunc(0.5 * m_maxBallSpeed * static_cast<double>(RandomSource::next()) + 0.5 * m_minBallSpeed);
    const float push = static_cast<float>(std::min(size, static_cast<double>(INT_MAX)));
    m_paddleBody->ApplyLinearImpulse(b2Vec2(direction * push, 0.f), m_paddleBody->GetWorldCenter(), true);
}

void DxballGameLayer::putPaddleBackToInitPosition() {
    if (!m_paddleSprite) return;
    // This also ends the automatic pushes, since they run as an action of the same sprite.
    m_paddleSprite->stopAllActions();
    m_paddleSprite->runAction(
        MoveTo::create(0.3f, Vec2(m_windowSize.width / 2.f, 4.35f * m_paddleSprite->getContentSize().height)));
}

// ---- the wall ------------------------------------------------------------------------------------------

void DxballGameLayer::initBlocksWithPatternId(int id) {
    // Empty cells have no body, so the teardown, which finds sprites through bodies, leaves them
    // on the layer. They are taken down here, before the next wall is laid out.
    for (Sprite* empty : m_emptyCells) empty->removeFromParent();
    m_emptyCells.clear();
    m_blockGrid.clear();
    const Pattern& pattern = brickPatterns()[static_cast<size_t>(patternIndexForId(id))];

    const Size first = standInSize("game_block_1");
    Size probe = first;
    // The brick size is measured from the actual picture, with the table's size as fallback, so
    // the number of columns and rows follows the art.
    if (Sprite* measured = picture("game_block_1")) probe = measured->getContentSize();
    const float w1 = probe.width;
    const float h1 = probe.height;
    // Whole bricks that fit the board, up to the pattern's width: a 600 point board with bricks of
    // 52 and a gap of 5 gives 600 / 57, so 10 columns before the cap.
    const int columns = std::min(static_cast<int>(std::floor(m_boardSize.width / (w1 + m_blockGap))), kPatternColumns);
    const float base = m_boardPosition.y + m_boardSize.height / 2.f + h1;
    // The wall fills the space above the board, less 8% of the window's height. With a window of
    // 800, a base of 500 and bricks of 22 plus 5, 236 points are free and 8 rows fit before the
    // cap.
    const int rows = std::min(
        static_cast<int>(std::floor((m_windowSize.height - base - 0.08f * m_windowSize.height) / (h1 + m_blockGap))),
        kPatternRows);
    const int kind = static_cast<int>(RandomSource::nextModulo(3)) + 1;
    // Counts real bricks in build order, not cells, so an empty cell cannot take the power-up. A
    // wall with too few bricks to reach this index has no power-up.
    const int specialtyIndex = static_cast<int>(RandomSource::nextModulo(7));
    // With no room for a single row or column the grid stays empty, and the row functions then
    // ignore their calls.
    if (rows < 1 || columns < 1) return;

    // Centres the row on the board. Ten columns of 57 minus the last gap are 565 points wide, so
    // the row starts 282.5 points left of the board's position.
    const float left = m_boardPosition.x - (static_cast<float>(columns) * (w1 + m_blockGap) - m_blockGap) / 2.f;
    int bricks = 0;
    for (int r = 0; r < rows; ++r) {
        m_blockGrid.emplace_back();
        for (int c = 0; c < columns; ++c) {
            const int v = pattern[static_cast<size_t>(r)][static_cast<size_t>(c)];
            char name[32];
            std::snprintf(name, sizeof name, "game_block_%d", v);
            Sprite* cell = picture(name);
            // A cell without a picture is skipped, so later cells move down one place in their
            // grid row. Read "col" from the record rather than trusting the index.
            if (!cell) continue;
            // The block list owns this reference. It keeps the grid's pointers valid after a
            // brick's sprite has been taken off the layer.
            cell->retain();
            m_blockList.push_back(cell);
            const float w = cell->getContentSize().width;
            const float h = cell->getContentSize().height;
            // Whole points: with left 100, width 52, gap 5 and column 2 the centre is 100 + 26 +
            // 114 = 240. In the line below, rows grow upwards, so row 0 is the lowest one.
            const float x = std::trunc(left + w / 2.f + (w + m_blockGap) * static_cast<float>(c));
            const float y =
                std::trunc(base + std::trunc(m_blockGap + h / 2.f + (h + m_blockGap) * static_cast<float>(r)));
            cell->setPosition(Vec2(x, y));
            int specialty = SPECIALTY_NONE;
            if (v != 0) {
                if (bricks == specialtyIndex) specialty = kind;
                ++bricks;
            } else {
                m_emptyCells.push_back(cell);
            }
            Dictionary* record = Dictionary::create();
            // Unique within one wall because rows share the same column count: with 10 columns,
            // row 2 and column 3 give 23. getBodyForSprite() matches bodies by this number.
            record->setObject(Number::createWithInt(r * columns + c), "id");
            record->setObject(Number::createWithInt(r), "row");
            record->setObject(Number::createWithInt(c), "col");
            record->setObject(Number::createWithInt(v), "type");
            record->setObject(Number::createWithInt(specialty), "specialty");
            cell->setUserObject(record);
            addChild(cell, 0, kBlockTag);
            m_blockGrid.back().push_back(cell);
            // An empty cell keeps its sprite, record and place in the grid but gets no body, so
            // the ball flies through it.
            if (v == 0) continue;
            // Bricks start dark and half transparent; removeMaskFromBlocksInRow() brings them to
            // full colour.
            cell->setOpacity(128);
            cell->setColor(Color3B(64, 64, 64));
            // The body uses the truncated coordinates that were given to the sprite, so the brick
            // that is hit and the brick that is seen coincide.
            b2Body* body = createBody(b2_staticBody, b2Vec2(x / kPointsPerMetre, y / kPointsPerMetre), cell);
            addBoxFixture(body, Size(w, h), 10.f, 0.f, 0.1f, kBlockCategory, kBlockMask,
                          static_cast<uintptr_t>(kBlockTag));
        }
    }
}

int DxballGameLayer::cellValue(Sprite* cell, const char* key) {
    auto* record = cell ? dynamic_cast<Dictionary*>(cell->getUserObject()) : nullptr;
    auto* value = record ? dynamic_cast<Number*>(record->objectForKey(key)) : nullptr;
    const int read = value ? ParseUtils::getIntegerFromCCObject(value) : ParseUtils::MISSING;
    // A null cell, a missing record or key and an unreadable value all come back as -1, so callers
    // can test one value. Records must not use -1 as a real value.
    return read == ParseUtils::MISSING ? -1 : read;
}

b2Body* DxballGameLayer::getBodyForSprite(Sprite* cell) const {
    if (!m_world || !cell) return nullptr;
    const int id = cellValue(cell, "id");
    if (id < 0) return nullptr;
    // Walks the world's bodies and compares ids, not sprite pointers. An empty cell, or a brick
    // whose body is already destroyed, gives null.
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        Sprite* sprite = spriteOf(body);
        if (sprite && sprite->getTag() == kBlockTag && cellValue(sprite, "id") == id) return body;
    }
    return nullptr;
}

void DxballGameLayer::removeMaskFromBlocksInRow(int row, bool instant) {
    // A row outside the built grid is ignored, so a caller may count through the pattern's rows
    // even when fewer fitted the screen.
    if (row < 0 || row >= static_cast<int>(m_blockGrid.size())) return;
    for (Sprite* cell : m_blockGrid[static_cast<size_t>(row)]) {
        const int type = cellValue(cell, "type");
        // Skips empty cells, whose type is 0, and cells without a readable record, whose type is
        // -1.
        if (type < 1 || type > 5) continue;
        if (instant) {
            cell->setColor(Color3B(255, 255, 255));
            cell->setOpacity(255);
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "game_block_%d", type);
        Sprite* copy = picture(name);
        if (!copy) continue;
        // The copy starts just above the window's top edge, out of sight, and falls onto the
        // masked brick.
        copy->setPosition(Vec2(cell->getPositionX(), m_windowSize.height + 1.1f * copy->getContentSize().height));
        addChild(copy);
        // The actions below end up to 0.6 seconds later. Their lambdas share this reference, so
        // the cell stays alive even if the block list releases it in the meantime.
        RefPtr<Sprite> kept(cell);
        const Size cellSize = cell->getContentSize();
        // A bounce-out ease first touches its end at 1 / 2.75 of its time, about 0.22 seconds into
        // the 0.6 second fall. The 0.2 second delay lets the puff appear with that first touch.
        cell->runAction(Sequence::create(DelayTime::create(0.2f), TZFuncHelper::create([kept, cellSize] {
                                             ParticleSystemQuad* poof =
                                                 Tools::emitterByStageWithStage("game_block_drop_poof", kTheme);
                                             if (!poof) return;
                                             poof->setAutoRemoveOnFinish(true);
                                             poof->setPosition(Vec2(0.5f * cellSize.width, 0.05f * cellSize.height));
                                             kept->addChild(poof);
                                         }),
                                         nullptr));
        copy->runAction(Sequence::create(EaseBounceOut::create(MoveTo::create(0.6f, cell->getPosition())),
                                         TZFuncHelper::create([this, copy, kept] { removeMask(copy, kept.get()); }),
                                         nullptr));
    }
}

void DxballGameLayer::removeMask(Node* copy, Sprite* cell) {
    // The brick gets its full colour before the copy goes, so the dark mask does not show again
    // between the two.
    cell->setColor(Color3B(255, 255, 255));
    cell->setOpacity(255);
    copy->removeFromParent();
}

// ---- a game --------------------------------------------------------------------------------------------

void DxballGameLayer::startGame() {
    // A game opens from the attract state and no other, so a repeated call cannot add a second set
    // of bars or another popup.
    if (m_state != State::ATTRACT) {
        SmartLogger::log("DxballGameLayer::startGame - a game is already open");
        return;
    }
    m_state = State::STARTED;
    SmartLogger::log("DxballGameLayer::startGame - pattern %d", m_patternId);
    initBars();
    if (m_paddleSprite) m_paddleSprite->stopAllActions();
    showInfoPopup();
    startBgMusic();
}

void DxballGameLayer::initBars() {
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    auto bar = [this, W, H](const char* name, float side, const char* text, LabelBMFont*& barLabel) {
        Sprite* sprite = picture(name);
        const Size size = sprite->getContentSize();
        // With side -1 and 1 the bars meet at the window's middle: for 220 point bars the centres
        // lie 110 points to the left and right of it. They drop in from above the window.
        const float x = W / 2.f + side * size.width / 2.f;
        sprite->setPosition(Vec2(x, H + size.height));
        addChild(sprite, 2);
        sprite->runAction(EaseBounceOut::create(MoveTo::create(0.6f, Vec2(x, H - 0.43f * size.height))));
        // Sets the member passed by reference. It is null when no font loads, and the update
        // functions check for that.
        barLabel = label(text, kBarsFont);
        if (barLabel) {
            barLabel->setPosition(Vec2(0.66f * size.width, 0.45f * size.height));
            sprite->addChild(barLabel, 3);
        }
        return sprite;
    };
    m_timerBar = bar(kTimerBar, -1.f, "0:00", m_timerLabel);
    m_scoreBar = bar(kScoreBar, 1.f, "0", m_scoreLabel);
    // Shows the full limit while the popup and the countdown are up. startOrResumeTimer() sets it
    // again when the clock first starts.
    m_secondsLeft =
        m_ratesService ? m_ratesService->gameLimitSeconds : DxballSideExperienceRatesService::kDefaultGameLimitSeconds;
    updateTimerBarLabel();
}

void DxballGameLayer::updateTimerBarLabel() {
    if (m_timerLabel) m_timerLabel->setString(timeText(m_secondsLeft));
}

void DxballGameLayer::updateScoreLabel() {
    if (!m_scoreLabel || !m_scoreBar) return;
    m_scoreLabel->setString(
        ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(m_score));
    const Size bar = m_scoreBar->getContentSize();
    // Scaled after the text is set, because the fit depends on the new width. On a bar of 220 x 60
    // the number has to fit in 103.4 x 21.6 points.
    m_scoreLabel->setScale(
        Tools::getLabelScaleByContainerMaxWidth(0.47f * bar.width, 0.36f * bar.height, m_scoreLabel, false));
}

void DxballGameLayer::showInfoPopup() {
    Sprite* popup = picture(kInfoPopup);
    popup->setPosition(Vec2(m_windowSize.width / 2.f, m_windowSize.height / 2.f));
    addChild(popup, 4, kInfoPopupTag);
    const Size size = popup->getContentSize();
    MenuItem* start = BarStage::themeButton(themed(kStartButton), themed(kStartButtonPressed), this,
                                            menu_selector(DxballGameLayer::removeInfoPopupAndStartGame),
                                            standInSize(kStartButton), kOwner);
    if (!start) return;
    start->setPosition(Vec2(0.505f * size.width, 0.11f * size.height));
    Menu* menu = Menu::create(start, nullptr);
    // The menu sits at the popup's origin, so the button's position above is in the popup's own
    // coordinates.
    menu->setPosition(Vec2(0.f, 0.f));
    menu->setTouchPriority(-260);
    popup->addChild(menu);
}

void DxballGameLayer::removeInfoPopupAndStartGame(Ref* sender) {
    // A second press in the same frame (or a press after the popup left) starts nothing more.
    if (m_state != State::STARTED) return;
    // The button is a child of the popup, so it is dealt with before the popup is removed.
    if (auto* button = dynamic_cast<MenuItem*>(sender)) button->setEnabled(false);
    m_state = State::COUNTDOWN;
    if (SoundHelper* helper = sound()) helper->playButtonClickSound();
    removeChildByTag(kInfoPopupTag);
    registerTouchDispatcher();
    initCountDownAndInitBall();
}

void DxballGameLayer::registerTouchDispatcher() {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    // The check keeps the layer from being registered twice; stopGame() removes the delegate
    // again.
    if (touches && !touches->isDelegateRegistered(this)) touches->addTargetedDelegate(this, -260, true);
}

void DxballGameLayer::unregisterTouchDispatcher() {
    TouchDispatcher* touches = Director::getInstance()->getTouchDispatcher();
    if (touches) touches->removeDelegate(this);
}

void DxballGameLayer::startBgMusic() {
    if (SoundHelper* helper = sound()) {
        helper->stopBackgroundMusic();
        helper->playStageBackgroundMusic("game_bg_music.mp3", kTheme, true);
    }
}

void DxballGameLayer::stopBgMusic() {
    if (SoundHelper* helper = sound()) helper->stopBackgroundMusic();
}

// Used for the first ball and again after a lost one. The three labels are made at once and wait
// 0, 1 and 2 seconds; each then shrinks and fades for 1 second, so the ball appears after 3
// seconds.
void DxballGameLayer::initCountDownAndInitBall() {
    m_state = State::COUNTDOWN;
    playEffect("game_count_down.mp3");
    const char* texts[3] = {"3", "2", "1"};
    const Vec2 centre(m_windowSize.width / 2.f, m_windowSize.height / 2.f);
    for (int i = 0; i < 3; ++i) {
        LabelBMFont* count = label(texts[i], kCountDownFont);
        if (!count) continue;
        count->setPosition(centre);
        count->setVisible(false);
        count->setScale(4.f);
        addChild(count, 1, kCountDownLabelTag);
        char voice[40];
        std::snprintf(voice, sizeof voice, "game_count_down_voice_%s.mp3", texts[i]);
        // The lambda runs after this loop has ended, so it captures a string of its own instead of
        // the local buffer.
        const std::string voiceName = voice;
        const bool last = i == 2;
        count->runAction(Sequence::create(DelayTime::create(static_cast<float>(i)),
                                          TZFuncHelper::create([count, voiceName] {
                                              playEffect(voiceName);
                                              count->setVisible(true);
                                          }),
                                          Spawn::create(ScaleTo::create(1.f, 0.f), FadeOut::create(1.f), nullptr),
                                          TZFuncHelper::create([this, count, last] {
                                              count->removeFromParent();
                                              if (!last) return;
                                              // The ball must exist before the step and the clock
                                              // go on; startOrResumeTimer() then sets the playing
                                              // state.
                                              initBall();
                                              scheduleStep();
                                              startOrResumeTimer();
                                          }),
                                          nullptr));
    }
}

void DxballGameLayer::initBall() {
    m_ballSprite = picture("game_ball");
    const float paddleY = m_paddleSprite ? m_paddleSprite->getPositionY() : 0.f;
    const float paddleH = m_paddleSprite ? m_paddleSprite->getContentSize().height : 0.f;
    // Starts two paddle heights above the paddle's centre, 48 points for a 24 point paddle, so the
    // two do not overlap.
    m_ballSprite->setPosition(Vec2(0.4f * m_windowSize.width, paddleY + 2.f * paddleH));
    addChild(m_ballSprite, 0, kBallTag);
    m_ballBody = createBody(b2_dynamicBody, toMetres(m_ballSprite->getPosition()), m_ballSprite);
    m_ballBody->SetGravityScale(1.f);
    b2CircleShape circle;
    // The radius is 0.6 of the picture's width, not half of it: a 20 point ball collides as a
    // circle of 12 points, slightly larger than it looks.
    circle.m_radius = 0.6f * m_ballSprite->getContentSize().width / kPointsPerMetre;
    b2FixtureDef def;
    def.shape = &circle;
    def.density = 1.f;
    def.friction = 0.f;
    def.restitution = 1.f;
    def.filter = collisionFilter(kBallCategory, kBallMask);
    m_ballFixture = m_ballBody->CreateFixture(&def);
    m_lastBallHeight = m_ballBody->GetPosition().y;
    // Equal parts send the ball up and to the right at 45 degrees. The speed gained is the impulse
    // divided by the mass, so a change of radius or density also changes the launch speed.
    m_ballBody->ApplyLinearImpulse(b2Vec2(m_launchImpulse, m_launchImpulse), m_ballBody->GetPosition(), true);
}

void DxballGameLayer::removeBall() {
    if (m_ballSprite) m_ballSprite->removeFromParent();
    m_ballSprite = nullptr;
    if (m_ballBody) destroyBody(m_ballBody);
    m_ballBody = nullptr;
    // Fixtures die with their body, so the ball's fixture and the piercing sensor must be
    // forgotten together with it.
    m_ballFixture = nullptr;
    m_piercingSensorFixture = nullptr;
}

void DxballGameLayer::startOrResumeTimer() {
    // m_running tells a new game from a resumed one. After a lost ball it is still true, so the
    // balls and the seconds left carry over; a new game gets the full amounts.
    if (!m_running) {
        m_ballsLeft = kBallsPerGame;
        m_running = true;
        m_secondsLeft = m_ratesService ? m_ratesService->gameLimitSeconds
                                       : DxballSideExperienceRatesService::kDefaultGameLimitSeconds;
    }
    m_state = State::PLAYING;
    m_timerPaused = false;
    // A clock still waiting for its next second (a pause shorter than one) would count twice.
    stopActionByTag(kClockActionTag);
    Action* clock = RepeatForever::create(
        Sequence::create(DelayTime::create(1.f), TZFuncHelper::create([this] { onClockTick(); }), nullptr));
    clock->setTag(kClockActionTag);
    runAction(clock);
}

void DxballGameLayer::onClockTick() {
    // A pause takes effect here: setting m_timerPaused leaves the action running until its next
    // second, when it is stopped without counting.
    if (!m_running || m_timerPaused) {
        stopActionByTag(kClockActionTag);
        return;
    }
    // The time is shown first and lowered afterwards, and the value shown decides the end. A limit
    // of 3 shows 3, 2, 1 and 0 on successive ticks, and the game ends on the fourth.
    const int shown = m_secondsLeft;
    updateTimerBarLabel();
    m_secondsLeft -= 1;
    if (shown <= 0) finishGame();
}

// ---- score popups --------------------------------------------------------------------------------------

void DxballGameLayer::showBlockHitScoreAnimationWithScore(int points, const Vec2& point, float scale) {
    LabelBMFont* popup = nullptr;
    if (!m_scoreLabelPool.empty()) {
        // Labels are taken from the front and come back at the back, so the one that has rested
        // longest is used next.
        popup = m_scoreLabelPool.front();
        m_scoreLabelPool.pop_front();
    } else {
        // More popups in flight than the pool holds (an explosion's many bricks): one more label, which joins
        // the pool when its rise is over.
        popup = makeScoreLabel();
        if (!popup) return;
        popup->retain();
    }
    popup->setString("+" +
                     ResourceManager::sharedResourceManager()->returnIntegerThousandCommaStringNotCurrency(points));
    popup->setPosition(point);
    popup->setScale(scale);
    // The previous rise faded the label to nothing and hid it, so both have to be undone before it
    // is used again.
    popup->setOpacity(255);
    popup->setVisible(true);
    addChild(popup, 0);
    popup->release();  // the layer holds it while it rises; the pool takes it back afterwards
    // Measured after the new text is set: the label climbs three times its own height in 2.5
    // seconds while it fades.
    const float rise = 3.f * popup->getContentSize().height;
    popup->runAction(
        Sequence::create(Spawn::create(MoveBy::create(2.5f, Vec2(0.f, rise)), FadeOut::create(2.5f), nullptr),
                         TZFuncHelper::create([this, popup] {
                             // By now the layer holds the label's reference. Without this retain,
                             // taking the label off the layer could free it before it is back in
                             // the pool.
                             popup->retain();
                             popup->removeFromParent();
                             popup->setVisible(false);
                             m_scoreLabelPool.push_back(popup);
                         }),
                         nullptr));
}

void DxballGameLayer::onBlockHitWithScore(int points, const Vec2& point) {
    // The scale affects the popup alone; the full points go into the score.
    showBlockHitScoreAnimationWithScore(points, point, 0.8f);
    m_score += points;
    updateScoreLabel();
}

// ---- lost ball, end, reset -----------------------------------------------------------------------------

void DxballGameLayer::onLostBall() {
    m_ballsLeft -= 1;
    // The power-ups end with the ball: guns, explosion mode and the piercing loop are cleared
    // before the ball goes, so the next ball starts plain.
    stopShootingFromGunsPaddleAndRemoveGunsPaddle();
    m_explosionMode = false;
    m_ballEffectEmitter = nullptr;
    if (m_piercingSoundHandle != 0) {
        if (SoundHelper* helper = sound()) helper->stopLoopedEffect(m_piercingSoundHandle);
        m_piercingSoundHandle = 0;
    }
    removeBall();
    // Clock and step both rest during the countdown. The end of the countdown schedules the step
    // and resumes the clock with the seconds that were left.
    m_timerPaused = true;
    unscheduleStep();
    // Posted before the balls are checked, so after the last ball observers hear of its removal
    // before they hear that the game is complete.
    NotificationCenter::getInstance()->postNotification(kRemoveBallFromStackEvent);
    if (m_ballsLeft < 1) {
        finishGame();
    } else {
        initCountDownAndInitBall();
    }
}

void DxballGameLayer::finishGame() {
    // Play is stopped before the bricks' references are released, so that no step works on the
    // grid while it is being emptied.
    stopGame();
    for (Sprite* block : m_blockList) block->release();
    m_blockList.clear();
    // The grid's cells of bricks already hit lived only in the block list.
    m_blockGrid.clear();
    // Set before the event is posted, because an observer may call finishAndResetGame() from its
    // handler and that function accepts no other state.
    m_state = State::FINISHED;
    SmartLogger::log("DxballGameLayer::finishGame - score %d, balls left %d", m_score, m_ballsLeft);
    Dictionary* result = Dictionary::create();
    // The score travels as a double under kWinAmountKey; observers read the win from there.
    result->setObject(Number::create(static_cast<double>(m_score)), kWinAmountKey);
    NotificationCenter::getInstance()->postNotification(kGameCompletedEvent, result);
}

// Runs more than once per game: at the finish, again in the teardown, and from the destructor.
// Every step in it must therefore tolerate having been done already.
void DxballGameLayer::stopGame() {
    m_running = false;
    stopShootingFromGunsPaddleAndRemoveGunsPaddle();
    unscheduleStep();
    removeRemainingBullets();
    // The dispatcher reports no end for a finger down now: a joint left behind would refuse the next game's
    // first touch.
    destroyTouchJoint();
    unregisterTouchDispatcher();
}

void DxballGameLayer::removeRemainingBullets() {
    if (!m_world) return;
    // The bullets are collected first because removing a body while walking the world's list would
    // break the link to the next one.
    std::vector<b2Body*> bullets;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        Sprite* sprite = spriteOf(body);
        if (sprite && sprite->getTag() == kBulletTag) bullets.push_back(body);
    }
    for (b2Body* body : bullets) removeBullet(body);
}

void DxballGameLayer::removeSceneViews() {
    // The order matters: play stops, sprites are found through the bodies, and the world goes
    // afterwards. Dropping the world earlier would lose the way to the sprites.
    stopGame();
    removeGunsPaddle();
    // Every body's sprite (bricks, the power-up, the paddle, the ball) goes with the world.
    if (m_world) {
        std::vector<b2Body*> bodies;
        for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
        for (b2Body* body : bodies) {
            // Taking a sprite off the layer may free it, so the bodies' sprite pointers must not
            // be read after this loop. The world that holds them is dropped below.
            if (Sprite* sprite = spriteOf(body)) sprite->removeFromParent();
        }
    }
    // The time and score labels are children of the bars and leave with them, so their pointers
    // are cleared below as well.
    if (m_timerBar) m_timerBar->removeFromParent();
    if (m_scoreBar) m_scoreBar->removeFromParent();
    removeChildByTag(kInfoPopupTag);
    while (Node* count = getChildByTag(kCountDownLabelTag)) count->removeFromParent();
    // These pointers lead to removed sprites or into the world about to be destroyed. Clearing
    // them lets the null checks elsewhere work until the next set-up fills them again.
    m_ballSprite = nullptr;
    m_ballBody = nullptr;
    m_ballFixture = nullptr;
    m_piercingSensorFixture = nullptr;
    m_specialtySprite = nullptr;
    m_specialtyBody = nullptr;
    m_specialtyFixture = nullptr;
    m_paddleSprite = nullptr;
    m_paddleBody = nullptr;
    m_paddleFixture = nullptr;
    m_paddleSideFixtures[0] = m_paddleSideFixtures[1] = nullptr;
    m_timerBar = m_scoreBar = nullptr;
    m_timerLabel = m_scoreLabel = nullptr;
    m_touchJoint = nullptr;
    m_topWall = m_bottomWall = nullptr;
    m_groundBody = nullptr;
    // Detached before either object is freed, so the world never holds a pointer to a dead
    // listener.
    if (m_world) m_world->SetContactListener(nullptr);
    m_world.reset();
    m_contactListener.reset();
    // Does the work when the layer is torn down without a finished game. After finishGame() the
    // list is already empty, so no brick is released twice.
    for (Sprite* block : m_blockList) block->release();
    m_blockList.clear();
    m_blockGrid.clear();
}

void DxballGameLayer::finishAndResetGame() {
    // Once per finished game: a second call (a collect pressed twice) must not skip a pattern.
    if (m_state != State::FINISHED) {
        SmartLogger::log("DxballGameLayer::finishAndResetGame - no finished game to reset");
        return;
    }
    stopBgMusic();
    // The old scene has to go before the rebuild at the end, which creates a new world, paddle and
    // wall without removing the former sprites.
    removeSceneViews();
    m_patternId += 1;
    // Wraps after the last pattern: kPatternCount becomes 0, so the patterns repeat in turn.
    m_patternId = patternIndexForId(m_patternId);
    // Saved before the wall is built, so a layer created later starts with the same pattern that
    // is shown now.
    AppSettings::setPatternIdInDxballSideExperienceForTheme(kTheme, m_patternId);
    resetStateAndBuildWall();
}

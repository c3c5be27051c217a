/*
 * Carries an offer popup from its picture's download to its removal. loadPromoImage asks for the
 * picture, setImageTexture passes the answer to spriteFromDownload, which saves the bytes and has
 * them decoded on the workers, and the sprite is placed before onPromoImageLoaded announces it.
 * The manager then calls show; closePromo runs the closing animation and ends in removePromo.
 * imageLoaded and closing keep a repeated answer or close call from taking effect twice, and
 * shownFlagHeld tells onExit whether the kind's flag is still to be given back.
 */
#include "store/promotions/PromoPopupLayer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/Dictionary.h"
#include "data/ImageParameters.h"
#include "data/LinkedFileNames.h"
#include "data/Rewards.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

void playSound(const char* name) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(name);
}

}  // namespace

std::string PromoPopupLayer::promoActionParameters(const std::string& promoId, const std::string& placement) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("promoId");
    // The writer escapes quotes and control characters, so an id holding them still gives valid
    // JSON.
    writer.String(promoId.c_str(), static_cast<rapidjson::SizeType>(promoId.size()));
    writer.Key("placement");
    writer.String(placement.c_str(), static_cast<rapidjson::SizeType>(placement.size()));
    writer.EndObject();
    return std::string("parameters=") + buffer.GetString();
}

void PromoPopupLayer::reportPromoActionText(const std::string& promoId, const std::string& placement) {
    AnalyticX::reportQXEvent(kActionEvent, "NO_ODDS", promoActionParameters(promoId, placement));
}

void PromoPopupLayer::reportPromoActionDictionary(const std::string& promoId, const std::string& placement) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(promoId), "promoId");
    parameters->setObject(String::create(placement), "placement");
    AnalyticX::reportQXEvent(kActionEvent, "parameters", parameters);
}

bool PromoPopupLayer::initPromoPopup() {
    if (!initWithoutPopupNotify()) return false;
    imageLoaded = false;
    closing = false;
    creationDate = Rewards::currentDateStr();
    return true;
}

void PromoPopupLayer::loadPromoImage(const std::string& url) {
    // Kept before the request goes out, because setImageTexture names the saved file after it.
    promoImageUrl = url;
    TaskManager::getTaskManager()->loadPromoImageFromUrl(url, readyEvent(), this,
                                                         callfuncO_selector(PromoPopupLayer::setImageTexture));
}

void PromoPopupLayer::spriteFromDownload(Ref* owner, Ref* parameters, const std::string& url, const char* what,
                                         std::function<void(Sprite*)> then, const std::vector<std::string>& alongside) {
    // The cast gives null both for a failed fetch without parameters and for an object of another
    // type, so one test covers both.
    auto* image = dynamic_cast<ImageParameters*>(parameters);
    if (!image || image->getData().empty()) {
        SmartLogger::log("PromoPopupLayer::spriteFromDownload - no picture for %s", what);
        then(nullptr);
        return;
    }
    const std::string path = LinkedFileNames::pathForLink(LinkedFileNames::kOfferPictures, url);
    FileUtils* files = FileUtils::getInstance();
    // The synced write is the background writer's: the workers' decode already reads the new content.
    if (path.empty() || !LinkedFileNames::makeFolder(LinkedFileNames::kOfferPictures) ||
        !files->writeStringToFileInBackground(image->getData(), path)) {
        SmartLogger::log("PromoPopupLayer::spriteFromDownload - the picture of %s cannot be saved", what);
        then(nullptr);
        return;
    }
    // The picture an earlier download of the link left in the cache is not the one just saved: it is decoded
    // anew, and the sprite is made of the texture the workers hand over, whatever the file's stamp says by then.
    TextureCache* cache = TextureCache::getInstance();
    cache->removeTextureForKey(path);
    cache->preloadImages(alongside);
    // The reference travels in the callback's capture: setImageTexture passes a callback with a
    // bare this, which would dangle if the popup were freed while the workers decode.
    RefPtr<Ref> keep(owner);
    // Copied because the callback runs in a later frame, when the caller's character pointer may
    // no longer be valid.
    const std::string name = what;
    cache->addImageAsync(path, [keep, name, then](Texture2D* texture) {
        Sprite* picture = texture ? Sprite::createWithTexture(texture) : nullptr;
        // A sprite without area counts as not loaded; placePromoPicture divides by both its sides.
        if (!picture || picture->getContentSize().width <= 0.f || picture->getContentSize().height <= 0.f) {
            SmartLogger::log("PromoPopupLayer::spriteFromDownload - the picture of %s does not load", name.c_str());
            picture = nullptr;
        }
        then(picture);
    });
}

void PromoPopupLayer::setImageTexture(Ref* parameters) {
    if (imageLoaded) return;
    spriteFromDownload(
        this, parameters, promoImageUrl, readyEvent(),
        [this](Sprite* picture) {
            // Tested again here: two answers can both pass the first test while neither picture is
            // decoded yet, and the later one must not place a second picture.
            if (!picture || imageLoaded) return;
            if (!placePromoPicture(picture)) {
                SmartLogger::log("PromoPopupLayer::setImageTexture - the picture of %s is refused", readyEvent());
                // An override may have added the sprite before refusing it, so it is taken off
                // again. promoPicture stays unset and nothing is announced.
                if (picture->getParent()) picture->removeFromParentAndCleanup(true);
                return;
            }
            promoPicture = picture;
            onPromoImageLoaded();
        },
        picturesWithPicture());
}

void PromoPopupLayer::onPromoImageLoaded() {
    if (imageLoaded) return;
    // Set before the notification, so an observer that leads back here does not post it a second
    // time.
    imageLoaded = true;
    NotificationCenter::getInstance()->postNotification(readyEvent());
}

bool PromoPopupLayer::placePromoPicture(Sprite* picture) {
    const Size window = Director::getInstance()->getWinSize();
    const Size size = picture->getContentSize();
    // The smaller ratio makes both sides fit. In a 960 x 640 window a 1200 x 1000 picture gets
    // min(0.8, 0.64) = 0.64; a 480 x 320 one gets 2, which the next line caps at 1 so that it is
    // not enlarged.
    const float scale = std::min(window.width / size.width, window.height / size.height);
    picture->setScale(std::min(scale, 1.f));
    picture->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
    addChild(picture, 1);
    return true;
}

void PromoPopupLayer::show() {
    shownFlagHeld = true;
    setVisible(true);
    // The test keeps a second show from counting the popup twice.
    if (!isCounted()) enableAndNotifyModalLayer();
    runEntrance();
}

void PromoPopupLayer::runEntrance() {
    playSound(kOpenSound);
    popIn(promoPicture);
}

void PromoPopupLayer::playPromoSound(const char* name) {
    playSound(name);
}

void PromoPopupLayer::closePromo() {
    if (closing) return;
    closing = true;
    const float seconds = runClosing();
    // The wait lasts as long as runClosing says, so an override with a longer animation must
    // return that length or the popup goes before it ends.
    runAction(Sequence::create(DelayTime::create(seconds),
                               CallFunc::create(this, callfunc_selector(PromoPopupLayer::removePromo)), nullptr));
}

float PromoPopupLayer::runClosing() {
    playSound(kCloseSound);
    popOut(promoPicture);
    return 0.6f;
}

void PromoPopupLayer::clearShownFlag() {
    // Asks for the existing manager, since getPromotionsManager would create a new one just to
    // clear a flag.
    if (PromotionsManager* manager = PromotionsManager::existingPromotionsManager())
        manager->setPromoShown(promoKind(), false);
}

void PromoPopupLayer::giveBackShownFlag() {
    if (!shownFlagHeld) return;
    shownFlagHeld = false;
    clearShownFlag();
}

void PromoPopupLayer::removePromo() {
    // Dropped before the removal: the onExit that the removal causes would otherwise clear the
    // kind's flag a second time.
    shownFlagHeld = false;
    clearShownFlag();
    // Comes last, as the parent's reference may be the one keeping the popup alive.
    removeFromParentAndCleanup(true);
}

void PromoPopupLayer::onExit() {
    // A popup taken for display whose screen went away before it closed would hold its kind back for good.
    giveBackShownFlag();
    ModalLayer::onExit();
}

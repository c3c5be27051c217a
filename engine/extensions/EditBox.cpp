/*
 * Holds a line of UTF-8 text that is edited by appending and by deleting at its end, and reports
 * each change to an optional delegate. Typing opens an editing session, which endEditing or
 * pressReturn closes; the flag behind it keeps begin and end notices paired. Lengths are counted
 * in characters, so cuts fall between characters and not inside their bytes.
 */
#include "extensions/EditBox.h"

#include "base/Log.h"
#include "renderer/Renderer.h"
#include "sprites/Sprite.h"

namespace qx {

namespace {

bool isContinuationByte(unsigned char c) {
    // UTF-8 bytes after the first of a character have the form 10xxxxxx; bytes of any other form
    // start a character.
    return (c & 0xC0) == 0x80;
}

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text) count += isContinuationByte(c) ? 0 : 1;
    return count;
}

// The byte length of the first `characters` characters of text.
size_t prefixBytes(const std::string& text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isContinuationByte(static_cast<unsigned char>(text[i]))) {
            // Stops at the start of the first character that no longer fits. For "aéb" and 2
            // characters this is byte 3, as é takes two bytes.
            if (seen == characters) return i;
            ++seen;
        }
    }
    return text.size();
}

}  // namespace

EditBox* EditBox::create(const Size& size, Sprite* background) {
    auto* box = new (std::nothrow) EditBox();
    if (box && box->initWithSizeAndBackground(size, background)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::initWithSizeAndBackground(const Size& size, Sprite* background) {
    if (!NodeRGBA::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (background) {
        if (background->getParent()) {
            // The box is still created, only without a background.
            log("EditBox - the background already has a parent");
        } else {
            _background = background;
            _background->setAnchorPoint(Vec2::ZERO);
            _background->setPosition(Vec2::ZERO);
            addChild(_background, -1);
        }
    }
    // Comes after the background is attached, because the override stretches it to the new size.
    setContentSize(size);
    return true;
}

EditBox::~EditBox() = default;

void EditBox::setContentSize(const Size& size) {
    NodeRGBA::setContentSize(size);
    if (!_background) return;
    const Size& own = _background->getContentSize();
    // The scale is worked out from the sprite's own size each time, so repeated resizing does not
    // build up. A sprite with a zero side is left alone to avoid dividing by zero.
    if (own.width > 0.f && own.height > 0.f) _background->setScale(size.width / own.width, size.height / own.height);
}

void EditBox::setText(const std::string& text) {
    // Setting the same text again is silent, which also ends the recursion when a delegate answers
    // a change by setting the same text.
    if (text == _text) return;
    _text = text;
    textChanged();
}

void EditBox::textChanged() {
    if (_delegate) _delegate->editBoxTextChanged(this, _text);
}

void EditBox::beginEditing() {
    if (_editing) return;
    _editing = true;
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::insertText(const std::string& text) {
    // Editing begins even when nothing of the text fits.
    beginEditing();
    std::string added = text;
    if (_maxLength > 0) {
        size_t have = characterCount(_text);
        // setText may have stored more than the limit, and the unsigned subtraction would then
        // wrap around. With a limit of 5 and 3 characters present, "abcd" adds "ab".
        size_t room = have >= static_cast<size_t>(_maxLength) ? 0 : static_cast<size_t>(_maxLength) - have;
        added = text.substr(0, prefixBytes(text, room));
    }
    if (added.empty()) return;
    _text += added;
    textChanged();
}

void EditBox::deleteBackward() {
    if (_text.empty()) return;
    // Steps back from the last byte to the one that starts the character, so é loses both of its
    // bytes at once.
    size_t cut = _text.size() - 1;
    while (cut > 0 && isContinuationByte(static_cast<unsigned char>(_text[cut]))) --cut;
    _text.erase(cut);
    textChanged();
}

void EditBox::endEditing() {
    if (!_editing) return;
    _editing = false;
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

void EditBox::pressReturn() {
    // The delegate may release the box in its end notice, yet _delegate is read again afterwards.
    RefPtr<EditBox> keep(this);
    endEditing();
    if (_delegate) _delegate->editBoxReturn(this);
}

void EditBox::draw() {
    Renderer* renderer = Renderer::getInstance();
    if (!renderer->isActive()) return;
    const bool empty = _text.empty();
    std::string shown = empty ? _placeHolder : _text;
    // One star for each character, not for each byte.
    if (!empty && _inputFlag == InputFlag::PASSWORD) shown = std::string(characterCount(_text), '*');
    if (shown.empty()) return;
    const Color3B& color = empty ? _placeholderColor : _fontColor;
    renderer->drawText(shown, Rect(0.f, 0.f, _contentSize.width, _contentSize.height), _fontSize,
                       Color4B(color.r, color.g, color.b, getDisplayedOpacity()), 0);
}

}  // namespace qx

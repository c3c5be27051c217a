#pragma once
// A one-line text field stand-in. On the device the game does its real text entry through platform
// dialogs; the engine's box only keeps its text and settings and lets the host (or a test) type into
// it: beginEditing, insertText / deleteBackward, pressReturn.
//
// The maximum length (in characters, UTF-8 aware; 0 or less = no limit) applies to typed text; setText
// stores what it is given. The input mode and flag tell the platform which keyboard to offer; the
// stand-in keeps them and filters nothing. Drawing shows the text (dots for a password) or the
// placeholder over the optional background sprite, which is stretched to the box's size.

#include <string>

#include "nodes/NodeRGBA.h"

namespace qx {

class EditBox;
class Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) = 0;
};

class EditBox : public NodeRGBA {
public:
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };

    // The background may be null.
    static EditBox* create(const Size& size, Sprite* background = nullptr);
    bool initWithSizeAndBackground(const Size& size, Sprite* background);
    ~EditBox() override;

    const std::string& getText() const { return _text; }
    void setText(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setPlaceHolder(const std::string& text) { _placeHolder = text; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputFlag getInputFlag() const { return _inputFlag; }
    void setInputFlag(InputFlag flag) { _inputFlag = flag; }
    int getMaxLength() const { return _maxLength; }
    void setMaxLength(int length) { _maxLength = length; }
    void setFontColor(const Color3B& color) { _fontColor = color; }
    const Color3B& getFontColor() const { return _fontColor; }
    void setPlaceholderFontColor(const Color3B& color) { _placeholderColor = color; }
    void setFontSize(float size) { _fontSize = size; }

    EditBoxDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    Sprite* getBackground() const { return _background; }
    void setContentSize(const Size& size) override;

    // ---- typing (the host's keyboard or a test) ---------------------------------------------------
    bool isEditing() const { return _editing; }
    void beginEditing();
    // Appends what fits under the maximum length; begins editing when not yet editing.
    void insertText(const std::string& text);
    // Removes the last character.
    void deleteBackward();
    // The return key: ends editing and tells the delegate.
    void pressReturn();
    // Ends editing without the return key.
    void endEditing();

    void draw() override;

private:
    EditBox() = default;
    void textChanged();

    std::string _text;
    std::string _placeHolder;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    int _maxLength = 0;
    Color3B _fontColor = Color3B::WHITE;
    Color3B _placeholderColor = Color3B(180, 180, 180);
    float _fontSize = 20.f;
    bool _editing = false;
    EditBoxDelegate* _delegate = nullptr;
    Sprite* _background = nullptr;
};

}  // namespace qx

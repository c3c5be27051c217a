#pragma once
// One symbol on a reel. The SymbolSprite is an empty proxy sprite that is never shown; it owns the picture,
// m_sprite, an ordinary sprite that the stage adds to the machine screen. The stage moves, shows and hides
// the symbol through the proxy (m_pt, m_anchorPt, m_fVisible) and the machine screen's draw calls draw()
// on every reel symbol once a frame, which pushes those values onto the picture, or, in the free modes,
// reads position or visibility back from it (the picture then moves or shows by itself, for example under
// an action).
//
// The picture is the machine's own symbol image when its downloaded folder holds one, else the shared one
// of the symbol's kind under "Symbols/". A picture that cannot be loaded is logged and replaced by a
// placeholder of the symbol's size, so a machine whose art is not in the package still spins.
//
// create() hands the caller one reference (released by the owner; the stage keeps it in its reel table).
// Destroying the symbol takes its picture off the screen. Game thread only.

#include <string>

#include "sprites/Sprite.h"

namespace qx {
class Array;
}
class SymbolInfo;

class SymbolSprite : public qx::Sprite {
public:
    // Pulse of an animated winning symbol: up to 1.2 over 0.8 s, back to 1.0 over 0.5 s, eased in and out.
    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseUpDuration = 0.8f;
    static constexpr float kPulseDownDuration = 0.5f;
    static constexpr float kPulseEaseRate = 2.f;

    // Nothing when the record is missing or the proxy cannot be made.
    static SymbolSprite* create(SymbolInfo* info);
    ~SymbolSprite() override;

    virtual SymbolInfo* getSymbolInfo();
    // No reference is taken: the stage's symbol table owns the records.
    virtual void setSymbolInfo(SymbolInfo* info);
    virtual qx::Vec2 getM_pt();
    virtual void setM_pt(qx::Vec2 pt);
    virtual qx::Vec2 getM_anchorPt();
    virtual void setM_anchorPt(qx::Vec2 pt);
    // The frame index of the symbol's animation: kept for the caller, nothing reads it here.
    virtual int getM_nIdx();
    virtual void setM_nIdx(int idx);
    virtual bool getM_fVisible();
    virtual void setM_fVisible(bool visible);
    virtual bool getM_fAnimation();
    virtual void setM_fAnimation(bool animating);
    virtual qx::Sprite* getM_sprite();
    // Releases the old picture and keeps (retains) the new one; nullptr leaves no picture.
    virtual void setM_sprite(qx::Sprite* sprite);
    virtual qx::Sprite* getSprite();
    virtual bool initClass(SymbolInfo* info);
    // Turns the symbol into one of another record, keeping the proxy and its picture, which takes the record's
    // image (or stand-in) and the state of a new picture (no actions, no children, scale 1, opaque) but keeps
    // its parent, z-order and position; the proxy gets the state create gives. The reel fill reuses its symbols
    // this way instead of making one per position. False, with nothing changed, without a record, a picture
    // or an image.
    virtual bool reuseFor(SymbolInfo* info);
    virtual void setFrameIdx(int idx);
    // Starts the pulse on the picture (once, only for symbols with animation frames).
    virtual void dispAnimation();
    // Stops every action of the picture and puts it back to scale 1.
    virtual void stopAnimation();
    virtual void setHasAnimation(bool hasAnimation);
    // A new symbol of the same record, at the same places and z-orders; the caller owns it as with create.
    // Its picture is not added anywhere.
    virtual SymbolSprite* duplicateSymbol();
    // (m_pt.x, m_pt.y - height, width, height) with the picture's size when it was made: the box of the
    // picture when m_pt is its upper left corner.
    virtual qx::Rect getRect();
    // The picture's position in its parent's node space, with its current content size.
    virtual qx::Rect getSymbolRect();
    virtual void setIsSymbolPositionFree(bool free);
    virtual void setIsVisibilityFree(bool free);

    // Pushes visibility, anchor and position onto the picture (the proxy itself draws nothing).
    void draw() override;
    // Sets the picture's opacity; the proxy's own stays.
    void setOpacity(qx::GLubyte opacity) override;

    bool isSymbolPositionFree() const { return m_bIsSymbolPositionFree; }
    bool isVisibilityFree() const { return m_bIsVisibilityFree; }
    bool hasAnimation() const { return m_bHasAnimation; }
    int getImageWidth() const { return m_nImageWidth; }
    int getImageHeight() const { return m_nImageHeight; }
    // True when the picture is the stand-in for an image that could not be loaded.
    bool isPlaceholderImage() const { return m_bPlaceholderImage; }

    // The image file of a record: "Symbol/mysterybox/mysterybox" for a mystery box, else the machine's
    // own image of the symbol name or the shared one of its kind (with the resolution ending).
    static std::string imageFileForSymbol(const SymbolInfo* info);
    // A new picture of a record (autoreleased), its image or the stand-in; nullptr without either.
    static qx::Sprite* createPicture(const SymbolInfo* info);
    // Has the texture cache's worker decode the images of these records (SymbolInfo objects) ahead: a machine
    // shows only some of its symbols when it opens, and the first spin would decode the others in its press.
    static void preloadPictures(const qx::Array* infos);

    // While one is alive, the picture of each record is looked up once: what a reel fill (dozens of symbols
    // of a few records in one call) wants. A picture that arrives meanwhile is taken after it. An inner
    // batch adds nothing to the outer one. From one lookup to the next (batch or not) a record's picture of
    // the package is kept, and taken again without its name being built or asked for while the machine's
    // folder, the texture cache and the file utilities' resolutions are unchanged: the same answer as the
    // lookup by name.
    class PictureBatch {
    public:
        PictureBatch();
        ~PictureBatch();
        PictureBatch(const PictureBatch&) = delete;
        PictureBatch& operator=(const PictureBatch&) = delete;

    private:
        bool _outer = false;
    };

protected:
    SymbolSprite() = default;

    SymbolInfo* m_pSymbolInfo = nullptr;
    qx::Vec2 m_pt;
    qx::Vec2 m_anchorPt;
    int m_nIdx = 0;
    bool m_fVisible = false;
    bool m_fAnimation = false;
    bool m_bHasAnimation = true;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    bool m_bIsSymbolPositionFree = false;
    bool m_bIsVisibilityFree = false;
    qx::Sprite* m_sprite = nullptr;
    bool m_bPlaceholderImage = false;
};

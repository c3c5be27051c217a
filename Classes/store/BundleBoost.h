#pragma once
// A bundle boost: an extra reward sold with a promotion offer. The service (BundleBoostsService) creates the
// boosts, keeps them in its list and activates them; each kind is a subclass (HourlyCollectBundleBoost,
// ScratchCardBundleBoost). A boost is a node: while active it lives under the node its promotion popup was
// shown on (the parent node), so whatever it shows appears in that scene.
//
// Parameters: an engine dictionary with text keys, kept (retained) for the boost's life: "promoid" (the
// promotion's id, the boost's identity), "boost_type" (the type text), "duration" (hours), "remaining"
// (seconds), "multiplier", "prize", "currency" and, from a promotion, "offer_type" (2: an all-in-one offer).
// Game thread only.

#include <string>
#include <vector>

#include "nodes/Node.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Dictionary;
}

enum BUNDLE_BOOST_TYPE {
    BUNDLE_BOOST_TYPE_HOURLY_COLLECT = 0,
    BUNDLE_BOOST_TYPE_SCRATCH_CARD = 1,
    BUNDLE_BOOST_TYPE_NO_BOOST = 2,
};

class BundleBoost : public qx::Node {
public:
    // Posted by bundleBoostCompleted with {"promoid": the boost's id}.
    static constexpr const char* kCompletedEvent = "BUNDLE_BOOST_COMPLETED";
    // z order of an active boost under a machine screen, and under any other node.
    static constexpr int kZOrderOnStage = 28;
    static constexpr int kZOrder = 17;

    // A plain boost without parameters; nothing uses one.
    static BundleBoost* createWithParameters(qx::Dictionary* parameters);

    // The base only initialises the node.
    virtual bool initWithParameters(qx::Dictionary* parameters);
    // Sets the boost active, puts it under its parent node (when one is set; the node is then forgotten) and
    // drops its badge.
    virtual void activate();
    // Clears the active flag and takes the boost out of the scene.
    virtual void deactivate();

    BUNDLE_BOOST_TYPE getBoostType() const { return _boostType; }
    void setBoostType(BUNDLE_BOOST_TYPE type) { _boostType = type; }
    bool isActive() const { return _active; }
    // Retains the node (nullptr forgets it).
    void setBundleBoostParentNode(qx::Node* parent);
    qx::Node* getBundleBoostParentNode() const { return _parentNode; }
    // Posts kCompletedEvent with the boost's "promoid".
    void bundleBoostCompleted();

    qx::Dictionary* getParameters() const { return _parameters; }
    // "promoid" of the parameters, "" without one.
    std::string getPromoId() const;
    // The badge put on the promotion popup: retained, the one held before is taken off its popup and
    // released (nullptr drops it).
    void setIndicationBadge(qx::Node* badge);
    qx::Node* getIndicationBadge() const { return _indicationBadge; }
    // The badge's pictures, decoded on the workers and held from the boost's offer until its activation, so
    // that the offer's popup puts its badge on without decoding it in the frame it shows.
    void decodeBadgeAhead(const std::vector<std::string>& pictures) { _badgeAhead.decode(pictures); }

protected:
    BundleBoost() = default;
    ~BundleBoost() override;

    // Retains the new parameters and releases the ones held before.
    void keepParameters(qx::Dictionary* parameters);
    // Adds the boost under the node, at kZOrderOnStage on a machine screen, else at kZOrder.
    void addToParent(qx::Node* parent);

private:
    BUNDLE_BOOST_TYPE _boostType = BUNDLE_BOOST_TYPE_NO_BOOST;
    bool _active = false;
    qx::Dictionary* _parameters = nullptr;
    qx::Node* _parentNode = nullptr;
    qx::Node* _indicationBadge = nullptr;
    qx::PicturesAhead _badgeAhead;
};

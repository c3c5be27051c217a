#pragma once
// One friend of the player on the social network, as the friend lists of the adventure map show them: the
// friend's id, first and last name, whether the friend plays the game, the picture's address and the stage
// the friend has reached. A plain record: create() makes an empty one (autoreleased) that its reader fills.

#include <new>
#include <string>

#include "base/Ref.h"

class FacebookFriendData : public qx::Ref {
public:
    static FacebookFriendData* create() { return qx::createWith(new (std::nothrow) FacebookFriendData()); }
    bool init();

    const std::string& getId() const { return m_sId; }
    void setId(const std::string& id) { m_sId = id; }
    const std::string& getFirstName() const { return m_sFirstName; }
    void setFirstName(const std::string& name) { m_sFirstName = name; }
    const std::string& getLastName() const { return m_sLastName; }
    void setLastName(const std::string& name) { m_sLastName = name; }
    bool getInstalled() const { return m_bInstalled; }
    void setInstalled(bool installed) { m_bInstalled = installed; }
    const std::string& getPicture() const { return m_sPicture; }
    void setPicture(const std::string& picture) { m_sPicture = picture; }
    int getStage() const { return m_nStage; }
    void setStage(int stage) { m_nStage = stage; }

protected:
    FacebookFriendData() = default;

private:
    std::string m_sId;
    std::string m_sFirstName;
    std::string m_sLastName;
    bool m_bInstalled = false;
    std::string m_sPicture;
    int m_nStage = 0;
};

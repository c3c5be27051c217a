#pragma once
// The connected player's own social-network profile as the game server gives it in the reply of
// "getfacebookdetails.php": one JSON object whose members "uid" to "current_location" are texts and
// "friends_installed" (friends who play) an integer, kept as its decimal text.
//
// Read once, when made: a member that is missing or null leaves its field empty; the first member of the
// wrong type ends the reading (logged), so the fields before it keep their values and the rest stay
// empty. Made with its constructor, not autoreleased: the maker holds the first reference. The log names
// the members read, never their values.

#include <string>

#include "base/Ref.h"

class FacebookUser : public qx::Ref {
public:
    explicit FacebookUser(const std::string& detailsText);

    // "first_name last_name" when both are known, else "name" (possibly empty).
    std::string getFullName() const;

    std::string uid;
    std::string name;
    std::string first_name;
    std::string last_name;
    std::string email;
    std::string sex;
    std::string pic;
    std::string pic_square;
    std::string pic_big;
    std::string pic_small;
    std::string current_location;
    std::string friends_installed;
};

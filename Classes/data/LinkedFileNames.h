#pragma once
// The one way to name a file after a link (the picture of an offer, a sale, a timed event, an inbox message
// or a social-network profile): a folder of its own under the writable path, one per kind, and a name made
// of the SHA-256 of the whole link and the link's picture extension. A link can so name no file outside its
// folder and none of the files the game keeps (the store with its -wal and -shm, the backups, the defaults
// and the lists all live in the writable path itself or in folders of their own), and two links that end
// alike never share a file.
//
// A link names no picture when nothing follows its last "/" (before a query or fragment), when that last
// part is "." or "..", or when it has no "/" at all: it gets no path, and the callers fetch nothing.
//
// Text work only, apart from makeFolder (the engine's file utilities); any thread.

#include <string>

class LinkedFileNames {
public:
    static constexpr const char* kOfferPictures = "promoImages";
    static constexpr const char* kInboxPictures = "inboxPromos";
    static constexpr const char* kEventPictures = "eventImages";
    static constexpr const char* kProfilePictures = "profileImages";

    // The picture extension of the link's last part (query and fragment left out), lower case: ".png",
    // ".jpg", ".jpeg", ".tif" or ".tiff"; "" for any other.
    static std::string pictureExtension(const std::string& url);
    // The writable path, folder, "/", the SHA-256 of the whole link and its picture extension (else the
    // fallback, e.g. ".jpg" for profile pictures whose links carry none); "" for a link that names no picture.
    static std::string pathForLink(const char* folder, const std::string& url,
                                   const std::string& fallbackExtension = "");
    // The folder under the writable path, made when missing; false when it is not there afterwards.
    static bool makeFolder(const char* folder);
};

#pragma once
// Fetches an image with a GET (3 s to connect, 15 s in all) on a worker of pool 1 and hands the bytes to
// the target as ImageParameters (file path, format, empty key, data); the handler writes the file.
// Only a whole picture counts: status 200 and bytes that begin with a PNG or JPEG signature, so an error
// page served in place of the picture is never handed on. Otherwise (or when the transfer cannot be made)
// the selector is called with no object.

#include <functional>
#include <string>

#include "net/CaBundle.h"
#include "net/Task.h"

class LoadImageTask : public Task {
public:
    LoadImageTask(const std::string& url, const std::string& filePath, int imageFormat, qx::Ref* target,
                  qx::SEL_CallFuncO selector);

    void onExecute() override;

    // The bytes begin with the signature of a PNG or a JPEG file.
    static bool hasPictureSignature(const std::string& data);
    // The picture fetch of the image tasks (worker thread): true only for status 200 with picture bytes.
    // A refused answer is logged with its status and the link's file name.
    static bool fetchPicture(const std::string& url, const CaBundle& caBundle, std::string* data,
                             const std::function<bool()>& stopping);

private:
    std::string _url;
    std::string _filePath;
    std::string _data;
    int _imageFormat;
    CaBundle _caBundle;
};

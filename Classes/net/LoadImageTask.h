#pragma once
// Fetches an image with a GET (3 s to connect, 15 s in all) on a worker of pool 1 and hands the bytes to
// the target as ImageParameters (file path, format, empty key, data); the handler writes the file.
// The HTTP status is not consulted. When the transfer cannot be made or fails, the selector is called
// with no object.

#include <string>

#include "net/Task.h"

class LoadImageTask : public Task {
public:
    LoadImageTask(const std::string& url, const std::string& filePath, int imageFormat, qx::Ref* target,
                  qx::SEL_CallFuncO selector);

    void onExecute() override;

private:
    std::string _url;
    std::string _filePath;
    std::string _data;
    int _imageFormat;
    std::string _caBundle;
};

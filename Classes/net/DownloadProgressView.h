#pragma once
// A screen that shows one machine's package download as a bar (the stage's machine-unlocked popup): the
// download manager moves its bar as the package arrives. Declared here, below the screens, so the manager
// holds the screen without knowing it.

class DownloadProgressView {
public:
    virtual ~DownloadProgressView() = default;

    virtual void setProgressBarPercentage(int percent) = 0;
};

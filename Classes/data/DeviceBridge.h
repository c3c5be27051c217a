#pragma once
// The device facts, dialogs and files that the Java half's Tools and UUID manager classes provide: static
// only. The JNI helper logs a missing method ("---JNI METHOD NOT FOUND---") and answers with the neutral value
// (false, 0, ""), which is the failure answer of every call here unless one says otherwise. The player data and
// the server code ask these directly; Tools (tools/Tools.h) carries them on for the screens.

#include <cstdint>
#include <string>

class DeviceBridge {
public:
    DeviceBridge() = delete;

    // ---- the Java half: device facts (DeviceBridge.cpp) ------------------------------------
    // The version name, model, OS version and identifiers are kept once a call gave a non-empty answer; a
    // missing Java method gives the empty text and is asked again at the next call.
    static std::string getVersionApp();
    // -1 until a call succeeds.
    static int getVersionCode();
    static std::string getDeviceModel();
    // Whether the model's first answer of the process, empty or not, is that one (asked once, never again).
    static bool isFirstModelAnswer(const std::string& model);
    static std::string getOsVersion();
    static std::string getIMEI();
    static std::string getInstallID();
    // A missing Java method counts as online, so it never makes the game think it is offline.
    static bool isConnectedToInternet();
    static bool canDownloadThemes();
    static std::string getCurrentDeviceName();
    // The kept answers are dropped: the next call asks the Java half again, as after a launch.
    static void forgetDeviceFacts();

    // ---- the Java half: dialogs and files (DeviceBridge.cpp) -------------------------------
    // Native message box (title, message); no message shows nothing. When the Java call fails the
    // engine's own message box stands in.
    static void displayMessage(const char* message, const char* title);
    // displayMessage(message, title); the third text is not used.
    static void dispAlertViewMessage(const std::string& message, const std::string& title, const std::string& extra);
    static std::string getSharedPreferencesFilePath();
    static std::string getExtStorageDefaultsBackupFilePath();
    static bool copyFile(std::string from, std::string to);
    static void deleteRecursive(std::string path);
    static void printFile(std::string path);
    static void restartApplication();
    // The application's end: the director ends, then the Java half closes the application (the host and
    // the tests stand in for it, so nothing exits the process here).
    static void endApplication();
    static void showUserDataRestoreDialog();
    // Free space as the Java half measures it; 0 when it cannot say (downloads then hold back).
    static int64_t freeDiskspace();
    static void showUpdateAvailableDialog(std::string title, std::string message);

    // ---- files through the Java half (DeviceBridge.cpp) -----------------------------------------
    static void createFullDirectory(const std::string& path);
    static std::string getExtStorageDefaultsBackupFolderPath();
    // The Java half unpacks the archive on its own thread into the destination and posts the notification
    // when done (the package download waits for it).
    static void unZipFile(const std::string& zipPath, const std::string& destination, const std::string& tag,
                          const std::string& kind, const std::string& notification);
};

// texture_watch.cpp — the texture library reloaded when its TIM files change on disk.
#include "shell/texture_watch.h"

#include <sys/stat.h>

#include <QApplication>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMainWindow>
#include <QObject>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "document/map_textures.h"
#include "shell/texture_reload.h"
#include "textures/picture_sources.h"
#include "textures/texture_directory.h"
#include "textures/texture_library.h"
#include "ui/view_host.h"

namespace {

int rebuilds = 0;
QLabel* newerField = nullptr; // the status bar's field of pictures newer than their TIMs
QObject* theWatch = nullptr;  // the watch, while it lives

// What the watch last saw of a folder's TIM files: name -> (size, modification time).
using Snapshot = std::map<std::string, std::pair<long long, long long>>;

Snapshot TimsOf(const std::string& folder) {
    Snapshot out;
    if (folder.empty()) return out;
    for (const std::string& name : TimFilesIn(folder.c_str())) {
        struct stat st;
        if (stat((folder + "/" + name).c_str(), &st) != 0) continue;
        out[name] = {static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000ll + st.st_mtim.tv_nsec};
    }
    return out;
}

class TextureWatch : public QObject {
  public:
    explicit TextureWatch(QObject* owner) : QObject(owner) {
        gather_.setSingleShot(true);
        gather_.setInterval(TEXTURE_WATCH_GATHER_MS);
        connect(&gather_, &QTimer::timeout, this, [this] { Settle(); });
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { gather_.start(); });
        connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { gather_.start(); });
        // The folders themselves change with the settings and the open map.
        follow_.setInterval(1000);
        connect(&follow_, &QTimer::timeout, this, [this] {
            Follow();
            ShowNewerPictures();
        });
        follow_.start();
        Follow();
        ShowNewerPictures();
    }
    ~TextureWatch() override { theWatch = nullptr; }

    // The recorded pictures (picture-sources.txt) newer than their TIMs, counted in the
    // status bar's field.
    void ShowNewerPictures() {
        if (!newerField) return;
        const size_t n = ChangedPictureSources(TextureDirectory).size();
        newerField->setText(n == 1 ? QString("1 texture has a newer picture")
                                   : QString("%1 textures have newer pictures").arg(n));
        newerField->setVisible(n > 0);
    }

    void RebuildNow() {
        Look();
        Rebuild();
        ShowNewerPictures();
    }

  private:
    std::vector<std::string> Folders() const {
        std::vector<std::string> folders;
        std::string dir = TextureDirectory;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        if (!dir.empty()) folders.push_back(dir);
        if (!LibraryMapFolder.empty() && LibraryMapFolder != dir) folders.push_back(LibraryMapFolder);
        return folders;
    }

    // Watches the folders and every TIM file in them (a file replaced by rename is a new
    // file, so the files are watched again after each look).
    void Rewatch() {
        if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
        if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
        QStringList paths;
        for (const std::string& folder : folders_) {
            paths << QString::fromLocal8Bit(folder.c_str());
            for (const auto& [name, stamp] : seen_[folder])
                paths << QString::fromLocal8Bit((folder + "/" + name).c_str());
        }
        if (!paths.isEmpty()) watcher_.addPaths(paths);
    }

    void Follow() {
        const std::vector<std::string> folders = Folders();
        if (folders == folders_) return;
        folders_ = folders;
        seen_.clear();
        for (const std::string& folder : folders_)
            seen_[folder] = TimsOf(folder);
        Rewatch();
    }

    // Looks at the folders' TIM files again and watches them; true when any differs
    // from the last look.
    bool Look() {
        bool changed = false;
        for (const std::string& folder : folders_) {
            Snapshot now = TimsOf(folder);
            if (now != seen_[folder]) changed = true;
            seen_[folder] = std::move(now);
        }
        Rewatch();
        return changed;
    }

    // After the changes settled: rebuild when any TIM file differs from the last look.
    // Not while a modal dialog is open: it may hold the library's slots (the Arrange
    // result, the Replace Texture list), so the rebuild waits until it is closed.
    void Settle() {
        if (QApplication::activeModalWidget()) {
            gather_.start();
            return;
        }
        if (Look()) Rebuild();
    }

    void Rebuild() {
        ++rebuilds;
        ReloadTextureLibrary();
        // A file of the folder that did not make it into the library could not be read.
        std::vector<std::string> broken;
        if (!folders_.empty())
            for (const auto& [name, stamp] : seen_[folders_[0]])
                if (FindTexture(name.c_str()) < 0) broken.push_back(name);
        std::string text = "Textures reloaded from the texture folder";
        if (!broken.empty()) {
            text = broken[0] +
                   (broken.size() > 1 ? " and " + std::to_string(broken.size() - 1) + " more" : "") +
                   " could not be read; the other textures were reloaded";
        }
        SetStatusText(text.c_str());
    }

    QFileSystemWatcher watcher_;
    QTimer gather_, follow_;
    std::vector<std::string> folders_;
    std::map<std::string, Snapshot> seen_;
};

} // namespace

void WatchTextureFiles(QObject* owner) {
    if (auto* frame = qobject_cast<QMainWindow*>(owner)) {
        newerField = new QLabel(frame->statusBar());
        newerField->setObjectName("newerPictures");
        newerField->setToolTip(
            "Texture > Re-import Changed Pictures makes these textures again from their pictures");
        newerField->hide();
        frame->statusBar()->addPermanentWidget(newerField);
        QObject::connect(newerField, &QObject::destroyed, [] { newerField = nullptr; });
    }
    theWatch = new TextureWatch(owner);
}

void RebuildTextureLibrary() {
    if (theWatch) static_cast<TextureWatch*>(theWatch)->RebuildNow();
}

QLabel* NewerPicturesField() {
    return newerField;
}

int TextureWatchRebuilds() {
    return rebuilds;
}

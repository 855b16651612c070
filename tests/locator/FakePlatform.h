/*
 * Stands in for the operating system in the locator tests. Registry keys, existing files and the
 * user's chooser clicks are set up as plain tables before a run. Each platform call is answered
 * from those tables, and the call's effects are recorded in the public vectors. A key opened by
 * full path gets a fresh numeric handle, which maps back to that path until it is closed.
 * Messages, the chooser, writes and the splash also go into one log in call order, so tests can
 * check the sequence.
 */
#ifndef FACETRON_TESTS_LOCATOR_FAKEPLATFORM_H
#define FACETRON_TESTS_LOCATOR_FAKEPLATFORM_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "locator/Installations.h"
#include "locator/Platform.h"

namespace Tsfind {

// A machine made of tables: registry keys by full path, existing files, and a script of what
// the user does in the chooser. Everything the locator does is logged in order.
class FakePlatform : public Platform {
public:
    struct Key {
        std::vector<std::string> subkeys;
        std::map<std::string, std::string> strings;
        // Looked up before the subkey list, so an index listed here returns its code even where a
        // real subkey exists.
        std::map<std::uint32_t, long> answers;  // enumeration answers other than success
    };
    // A user action in the chooser: a click on the entry with this index, or Ok.
    struct Click {
        bool ok = false;
        std::size_t entry = 0;
    };
    static Click entry(std::size_t index) { return Click{false, index}; }
    static Click ok() { return Click{true, 0}; }

    // Registers installations the usual way, one subkey each, named by their number.
    void registerInstallations(const std::vector<std::string>& folders) {
        // Subkeys are named Install0, Install1 and so on, counting the subkeys already present, so
        // repeated calls keep adding to the list. Each subkey holds only a TeskLocation string.
        Key& root = keys[kInstallationsKey];
        for (const std::string& folder : folders) {
            const std::string name = "Install" + std::to_string(root.subkeys.size());
            root.subkeys.push_back(name);
            keys[std::string(kInstallationsKey) + '\\' + name].strings["TeskLocation"] = folder;
        }
    }

    // Every requested path is logged, including those that fail. Handles start at 1 and map back
    // to their path in open until closeKey erases them, which lets tests check that no key is left
    // open.
    bool openKey(const std::string& path, RegistryKey* key) override {
        openedPaths.push_back(path);
        if (keys.count(path) == 0) {
            return false;
        }
        key->handle = nextHandle++;
        open[key->handle] = path;
        return true;
    }
    long enumerateSubkey(RegistryKey key, std::uint32_t index, std::string* name) override {
        // map::at throws std::out_of_range for a handle that is not in open, such as one already
        // closed.
        const Key& k = keys.at(open.at(key.handle));
        const auto answer = k.answers.find(index);
        if (answer != k.answers.end()) {
            return answer->second;
        }
        if (index >= k.subkeys.size()) {
            return kRegistryNoMoreItems;
        }
        *name = k.subkeys[index];
        return kRegistrySuccess;
    }
    bool readString(RegistryKey key, const std::string& valueName, std::string* value) override {
        const Key& k = keys.at(open.at(key.handle));
        const auto found = k.strings.find(valueName);
        if (found == k.strings.end()) {
            return false;
        }
        *value = found->second;
        return true;
    }
    void closeKey(RegistryKey key) override { open.erase(key.handle); }

    bool fileExists(const std::string& path) override {
        probed.push_back(path);
        return files.count(path) != 0;
    }
    void messageBox(const std::string& text, const std::string& title) override {
        messages.emplace_back(title, text);
        log.push_back("message " + title);
    }
    void runChooser(const ChooserWindow& window, ChooserEvents& events) override {
        shown.push_back(window);
        log.push_back("chooser");
        // Clicks are replayed in order. An Ok answered with true ends the chooser at once.
        // Otherwise the script runs out and "closed" is logged, as for a window shut without a
        // choice.
        for (const Click& click : clicks) {
            if (click.ok) {
                if (events.okClicked()) {
                    return;
                }
            } else {
                events.entryClicked(click.entry);
            }
        }
        log.push_back("closed");
    }
    bool writeFile(const std::string& path, const std::string& contents) override {
        written.emplace_back(path, contents);
        log.push_back("write");
        // The write is recorded even when writeSucceeds is false.
        return writeSucceeds;
    }
    void showSplash() override { log.push_back("splash"); }

    // The machine.
    std::map<std::string, Key> keys;
    std::set<std::string> files;
    std::vector<Click> clicks;
    bool writeSucceeds = true;

    // What happened.
    std::map<std::uintptr_t, std::string> open;
    std::vector<std::string> openedPaths;
    std::vector<std::string> probed;
    std::vector<std::pair<std::string, std::string>> messages;  // title, text
    std::vector<ChooserWindow> shown;
    std::vector<std::pair<std::string, std::string>> written;  // path, contents
    std::vector<std::string> log;

private:
    std::uintptr_t nextHandle = 1;
};

}  // namespace Tsfind

#endif

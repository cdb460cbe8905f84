#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace game {

// The command-line tools of the saved match and the settings (the words after the options):
//   savefile show [FILE]        the saved match as JSON on stdout
//   savefile check [FILE]       a one-line summary, or the reason why the file cannot be loaded
//   savefile make FILE          JSON of that form on stdin -> FILE, written atomically
//   savefile history [FILE] [--json]  the match journal beside the saved match (FILE's folder): one line
//                               per movement, "NUMBER HH:MM SENTENCE", "(desfeito)" when undone, the
//                               ledger's records the journal lacks marked "(sem detalhes)"; --json as JSON
//   settings show               every stored key with its type and value, as JSON
//   settings set KEY VALUE      stores VALUE typed as KEY requires, then flushes
//   matches show                the finished matches, newest first
//   matches clear [--yes]       empties that list, after a confirmation typed on a terminal (`terminal`)
//                               or with --yes
// FILE defaults to the saved match of the data folder. `dataDir` empty selects the default data folder;
// "--data-dir DIR" at the front of `args` overrides it. Returns the exit code: 0 done, 1 failed
// (the reason on stderr).
int RunStorageCommand(const std::vector<std::string>& args, const std::string& dataDir);
int RunStorageCommand(const std::vector<std::string>& args, const std::string& dataDir, std::istream& in,
                      std::ostream& out, std::ostream& err, bool terminal = false);

// The players' sentence for a data folder that cannot be used (`folder` as asked; empty when even the
// default could not be found): a file in its place, or in the way of its path, is named.
std::string UnusableDataFolderMessage(const std::string& folder);

// The end-to-end scripts' `expect-saved COLOUR MONEY [TYPE:VALUE...]`: in the saved match of the data folder
// the player of that colour ("Red", "Green", "Blue", "Purple", "Yellow", "Grey") has MONEY and his ledger
// list holds exactly these records in order (types by name: InitialMoney, PayBank, ReceiveBank, PayPlayer,
// ReceivePlayer, PayGift, ReceiveGift, ReceiveSalary). A failure names the first difference. The words
// "ledger-snapshot" and "story-agrees" are StoryLedgerCheck's.
engine::platform::Status CheckSavedPlayer(const std::vector<std::string>& words);

}  // namespace game

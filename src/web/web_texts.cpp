/*
 * Builds the sentence that tells the player why a chosen file was refused. tooShort and
 * unreadableTime give clauses that begin in lower case and end with a full stop, to follow the
 * colon in notATable.
 */
#include "web/web_texts.h"

#include "scores/high_score_table.h"

namespace tavlora::web::texts {

std::string notATable(std::string_view fileName, std::string_view why) {
    std::string text = "The file ";
    text.append(fileName).append(" is not a high-score table of the game: ").append(why);
    return text.append(" Nothing was loaded: the table keeps its times.");
}

std::string tooShort(std::size_t bytes) {
    // The word five is fixed while the number follows kRecordCount.
    return "it holds " + std::to_string(bytes) + " bytes, fewer than the " +
           std::to_string(scores::kRecordCount * scores::kSlotSize) + " of five records.";
}

std::string unreadableTime(int place, std::string_view time) {
    std::string text = "the time in place " + std::to_string(place) + ", \"";
    return text.append(time).append("\", is not a time the game can read.");
}

}  // namespace tavlora::web::texts

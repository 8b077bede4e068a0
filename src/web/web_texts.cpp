/*
 * Joins a file's name and the reason it was refused into one message; why must end its own
 * sentence.
 */
#include "web/web_texts.h"

namespace tavlora::web::texts {

std::string notATable(std::string_view fileName, std::string_view why) {
    std::string text = "The file ";
    text.append(fileName).append(" is not a high-score table of the game: ").append(why);
    return text.append(" Nothing was loaded: the table keeps its times.");
}

}  // namespace tavlora::web::texts

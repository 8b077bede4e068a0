#pragma once

// The table's lock across the game's tabs and its file system calls in the browser's storage
// (table_storage.cpp); the page's script does them.
namespace tavlora::web {

// Tells the page the C library's numbers for the errors it answers with.
void tellStorageErrorNumbers();

}  // namespace tavlora::web

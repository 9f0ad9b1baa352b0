#pragma once
// What the program's own file formats offer subsystems that reach them
// through hooks: the phonebook writes its automatic copies ("tmp.rub",
// "Kalo.rub") with the phonebook file writer. The program's start-up
// installs them once.

namespace FilesServices {

void install();

} // namespace FilesServices

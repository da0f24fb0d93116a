#ifndef QUORIX_PLATFORM_APPLICATION_DESIGNREADER_H
#define QUORIX_PLATFORM_APPLICATION_DESIGNREADER_H

#include <string>

class TForm;

// Makes a form class's stored design (a JSON resource) known to the reader.
void RegisterFormDesign(const std::string& formClass, const std::string& resourcePath);

// Builds a form's components from its registered design: every component is
// created from the class registry by its class name, its properties are set,
// its events bound to the form's published methods (names compared without
// regard to case) and the form's component fields filled. Every name is
// checked; an unknown class, key, property, component, event or handler
// raises EDesignError naming it.
void ReadFormDesign(TForm& form);
void ReadFormDesignText(TForm& form, const std::string& json);

#endif

"""Fills the German catalogues: for every source text of translations/*_de.ts
(the viewer's korrin_de.ts, the krn tool's krn_de.ts) that has a German text
below, writes it in as finished. Run after lupdate has
added new texts; texts without a German one stay unfinished, and
translations_test lists them.
    /usr/bin/python3 translations/fill_de.py
"""
import html
import pathlib
import re

GERMAN = {
    # Unreadable files
    "a PSD document, which Korrin cannot read": "ein PSD-Dokument, das Korrin nicht lesen kann",
    "a PDF document, which Korrin cannot read": "ein PDF-Dokument, das Korrin nicht lesen kann",
    "a PostScript document, which Korrin cannot read": "ein PostScript-Dokument, das Korrin nicht lesen kann",
    "a GIMP XCF image, which Korrin cannot read": "ein GIMP-XCF-Bild, das Korrin nicht lesen kann",
    "a JPEG 2000 image, which Korrin cannot read": "ein JPEG-2000-Bild, das Korrin nicht lesen kann",
    "a JPEG 2000 codestream, which Korrin cannot read": "ein JPEG-2000-Codestream, den Korrin nicht lesen kann",
    "an OpenEXR image, which Korrin cannot read": "ein OpenEXR-Bild, das Korrin nicht lesen kann",
    "a DDS texture, which Korrin cannot read": "eine DDS-Textur, die Korrin nicht lesen kann",
    "a Windows icon (ICO), which Korrin cannot read": "ein Windows-Symbol (ICO), das Korrin nicht lesen kann",
    "a Windows cursor (CUR), which Korrin cannot read": "ein Windows-Mauszeiger (CUR), den Korrin nicht lesen kann",
    "a Radiance HDR image, which Korrin cannot read": "ein Radiance-HDR-Bild, das Korrin nicht lesen kann",
    "a BPG image, which Korrin cannot read": "ein BPG-Bild, das Korrin nicht lesen kann",
    "a Fujifilm raw photo, which Korrin cannot read": "ein Fujifilm-Rohfoto, das Korrin nicht lesen kann",
    "a Canon CR3 raw photo, which Korrin cannot read": "ein Canon-CR3-Rohfoto, das Korrin nicht lesen kann",
    "a QuickTime video, which Korrin cannot read": "ein QuickTime-Video, das Korrin nicht lesen kann",
    "an MP4 video, which Korrin cannot read": "ein MP4-Video, das Korrin nicht lesen kann",
    "a 3GP video, which Korrin cannot read": "ein 3GP-Video, das Korrin nicht lesen kann",
    "an AVI video, which Korrin cannot read": "ein AVI-Video, das Korrin nicht lesen kann",
    "a WAV sound, which Korrin cannot read": "ein WAV-Klang, den Korrin nicht lesen kann",
    "a Matroska or WebM video, which Korrin cannot read": "ein Matroska- oder WebM-Video, das Korrin nicht lesen kann",
    "an Ogg media file, which Korrin cannot read": "eine Ogg-Mediendatei, die Korrin nicht lesen kann",
    "a FLAC sound, which Korrin cannot read": "ein FLAC-Klang, den Korrin nicht lesen kann",
    "an MP3 sound, which Korrin cannot read": "ein MP3-Klang, den Korrin nicht lesen kann",
    "a ZIP archive, which Korrin cannot read": "ein ZIP-Archiv, das Korrin nicht lesen kann",
    "a gzip archive, which Korrin cannot read": "ein gzip-Archiv, das Korrin nicht lesen kann",
    "a 7z archive, which Korrin cannot read": "ein 7z-Archiv, das Korrin nicht lesen kann",
    "a RAR archive, which Korrin cannot read": "ein RAR-Archiv, das Korrin nicht lesen kann",
    "an xz archive, which Korrin cannot read": "ein xz-Archiv, das Korrin nicht lesen kann",
    "a bzip2 archive, which Korrin cannot read": "ein bzip2-Archiv, das Korrin nicht lesen kann",
    "a program, which Korrin cannot read": "ein Programm, das Korrin nicht lesen kann",
    "a Netpbm image, which Korrin cannot read": "ein Netpbm-Bild, das Korrin nicht lesen kann",
    "an SVG drawing, which Korrin cannot read": "eine SVG-Zeichnung, die Korrin nicht lesen kann",
    "an empty file": "eine leere Datei",
    "a Korrin sealed file cut short": "eine abgeschnittene versiegelte Korrin-Datei",
    "not an image": "kein Bild",
    "not an image of a type that Korrin can read": "kein Bild eines Typs, den Korrin lesen kann",
    "cannot be opened (%1)": "kann nicht geöffnet werden (%1)",
    "a TIFF whose layout (%1) Korrin cannot read": "ein TIFF, dessen Aufbau (%1) Korrin nicht lesen kann",
    "%1: %2": "%1: %2",
    # krn
    "the graphics module that metafiles and colour profiles need could not be loaded (%1)":
        "das Grafikmodul, das Metadateien und Farbprofile brauchen, ließ sich nicht laden (%1)",
    "%1 is of another build": "%1 stammt aus einem anderen Build",
    "%1 or %2": "%1 oder %2",
    "cannot keep the image from standard input (%1)":
        "das Bild von der Standardeingabe kann nicht behalten werden (%1)",
    "cannot read standard input (%1)": "die Standardeingabe kann nicht gelesen werden (%1)",
    "standard input holds no image": "die Standardeingabe enthält kein Bild",
    "cannot make a temporary folder (%1)": "kein temporärer Ordner kann angelegt werden (%1)",
    "cannot read the converted image (%1)": "das umgewandelte Bild kann nicht gelesen werden (%1)",
    "cannot write standard output (%1)": "die Standardausgabe kann nicht geschrieben werden (%1)",
    "%1 may be read by other users (mode %2); make it private with chmod 600":
        "%1 können andere Benutzer lesen (Modus %2); machen Sie die Datei mit chmod 600 privat",
    "%1: the file is empty": "%1: die Datei ist leer",
    "no password on standard input": "kein Passwort auf der Standardeingabe",
    "no password typed": "kein Passwort eingegeben",
    "Type it again: ": "Noch einmal eingeben: ",
    "the two passwords differ (%1 times)": "die beiden Passwörter stimmen nicht überein (%1 Mal)",
    "The two passwords differ; type the new password again.":
        "Die beiden Passwörter stimmen nicht überein; geben Sie das neue Passwort noch einmal ein.",
    "%1 (no terminal to answer: no)": "%1 (kein Terminal für eine Antwort: nein)",
    "Password not found by the password manager. Password: ":
        "Der Passwort-Manager kennt das Passwort nicht. Passwort: ",
    "Password: ": "Passwort: ",
    "User name: ": "Benutzername: ",
    "%1: already exists; not replaced (no terminal to ask: use --overwrite all, skip or new-name)":
        "%1: gibt es schon; nicht ersetzt (kein Terminal für die Frage: verwenden Sie --overwrite "
        "all, skip oder new-name)",
    "The password does not fit %1.\n  Enter the file's password (Enter alone skips the file, "
    "Ctrl+D aborts the batch): ":
        "Das Passwort passt nicht zu %1.\n  Geben Sie das Passwort der Datei ein (Enter allein "
        "übergeht die Datei, Strg+D bricht den Stapel ab): ",
    "Try '%1 --help' for more information.": "Mehr Hinweise gibt '%1 --help'.",
    "%1/%2 files": "%1/%2 Dateien",
    "(an image 1 or 2 pixels wide is too small for a KRN file, which needs at least %1 pixels)":
        "(ein Bild von 1 oder 2 Pixeln Breite ist zu klein für eine KRN-Datei, die mindestens "
        "%1 Pixel braucht)",
    "the disk is full: stopped at this file (the files converted so far stay; free some space "
    "and run the command again)":
        "der Datenträger ist voll: bei dieser Datei angehalten (die bisher umgewandelten Dateien "
        "bleiben; schaffen Sie Platz und rufen Sie den Befehl noch einmal auf)",
    "%1: its password was not remembered: %2": "%1: sein Passwort wurde nicht gespeichert: %2",
    "%1: written as %2, since %3 was written by this run":
        "%1: als %2 geschrieben, da dieser Lauf %3 geschrieben hat",
    "%1: written as %2, since %3 was made by another program meanwhile":
        "%1: als %2 geschrieben, da ein anderes Programm %3 inzwischen angelegt hat",
    "%1: written as %2, since %3 exists": "%1: als %2 geschrieben, da es %3 schon gibt",
    "%1: already exists": "%1: gibt es schon",
    "%1: not a KRN file (by its extension); passed over":
        "%1: keine KRN-Datei (nach ihrer Endung); übergangen",
    "Passed over.": "Übergangen.",
    "stopped": "angehalten",
    "not started": "nicht begonnen",
    "reduced to the 256 colours a GIF file holds (PNG keeps them all)":
        "auf die 256 Farben reduziert, die eine GIF-Datei fasst (PNG behält sie alle)",
    "the file ends early: the part of the picture it lacks is the reader's fill "
    "(--strict refuses such files)":
        "die Datei endet zu früh: Was dem Bild fehlt, ist die Füllung des Lesers "
        "(--strict weist solche Dateien ab)",
    "%1: a KRN file needs a password": "%1: eine KRN-Datei braucht ein Passwort",
    "%1: a KRN file needs its password": "%1: eine KRN-Datei braucht ihr Passwort",
    "%1: a sealed file needs a password": "%1: eine versiegelte Datei braucht ein Passwort",
    "%1: a sealed file needs its password": "%1: eine versiegelte Datei braucht ihr Passwort",
    # What a KRN file does not keep of a picture
    "its transparency is not kept (a KRN file holds 8-bit red, green and blue only)":
        "ihre Transparenz bleibt nicht erhalten (eine KRN-Datei enthält nur Rot, Grün und Blau mit je 8 Bit)",
    "its 16-bit samples are not kept (a KRN file holds 8-bit red, green and blue only)":
        "ihre 16-Bit-Werte bleiben nicht erhalten (eine KRN-Datei enthält nur Rot, Grün und Blau mit je 8 Bit)",
    "its transparency and its 16-bit samples are not kept (a KRN file holds 8-bit red, green and blue only)":
        "ihre Transparenz und ihre 16-Bit-Werte bleiben nicht erhalten (eine KRN-Datei enthält nur Rot, Grün und Blau mit je 8 Bit)",
    "its animation is not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)":
        "ihre Animation bleibt nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)",
    "its transparency and its animation are not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)":
        "ihre Transparenz und ihre Animation bleiben nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)",
    "its 16-bit samples and its animation are not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)":
        "ihre 16-Bit-Werte und ihre Animation bleiben nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)",
    "its transparency, its 16-bit samples and its animation are not kept (a KRN file holds one picture of 8-bit red, green and blue only: the first frame)":
        "ihre Transparenz, ihre 16-Bit-Werte und ihre Animation bleiben nicht erhalten (eine KRN-Datei enthält nur ein Bild in Rot, Grün und Blau mit je 8 Bit: das erste)",
    # What --remove-originals keeps, and why
    "standard input is no file to remove": "die Standardeingabe ist keine Datei, die sich entfernen ließe",
    "kept, since its KRN file holds one drawing of it":
        "behalten, da ihre KRN-Datei nur eine Zeichnung davon enthält",
    "kept, since its KRN file does not keep all it holds":
        "behalten, da ihre KRN-Datei nicht alles bewahrt, was sie enthält",
    "kept, since its KRN file does not keep its EXIF data (camera, date, place; "
    "--even-with-exif removes it)":
        "behalten, da ihre KRN-Datei ihre EXIF-Daten (Kamera, Datum, Ort) nicht bewahrt; "
        "--even-with-exif entfernt sie",
    "kept, since %1 does not read back": "behalten, da sich %1 nicht wieder lesen lässt",
    "kept, since it does not read again": "behalten, da sie sich nicht noch einmal lesen lässt",
    "kept, since %1 does not give the same pixels":
        "behalten, da %1 nicht dieselben Pixel ergibt",
    "kept, since it cannot be removed (%1)": "behalten, da sie sich nicht entfernen lässt (%1)",
    # Batch engines
    "Loading...": "Wird geladen...",
    "Saving...": "Wird gespeichert...",
    "%1 was written by this batch and is not replaced: this file is written to %2.":
        "%1 wurde von diesem Stapel geschrieben und wird nicht ersetzt: diese Datei wird nach %2 "
        "geschrieben.",
    "The new name must be a file name in the folder of %1, without a path.":
        "Der neue Name muss ein Dateiname im Ordner von %1 sein, ohne Pfad.",
    "the password store could not be written (%1)":
        "der Passwortspeicher konnte nicht geschrieben werden (%1)",
    "The passwords of these files were not remembered: %1.":
        "Die Passwörter dieser Dateien wurden nicht gespeichert: %1.",
    "(and %n more)": ("(und %n weitere)", "(und %n weitere)"),
    # Command line
    "the dynamic data exchange switch has no meaning on this system and is ignored":
        "der Schalter für den dynamischen Datenaustausch hat auf diesem System keine Bedeutung und "
        "wird übergangen",
    "unknown option '%1'": "unbekannte Option '%1'",
    "/pt needs a file and a printer name": "/pt braucht eine Datei und einen Druckernamen",
    "only one file is opened at a time; ignoring the rest":
        "es wird nur eine Datei auf einmal geöffnet; die übrigen werden übergangen",
    "--print needs a file": "--print braucht eine Datei",
    "Try 'korrin --help' for more information.\n":
        "Mehr Hinweise gibt 'korrin --help'.\n",
    "Usage: %1 [OPTION] [FILE]\n"
    "Shows an image file (BMP, GIF, JPEG, PCX, PNG, TGA, TIFF, WMF, WebP, HEIF,\n"
    "AVIF or JPEG XL) or a protected KRN file.\n"
    "\n"
    "  --print FILE, /p FILE   print FILE on the default printer, then quit\n"
    "  /pt FILE PRINTER        print FILE on PRINTER, then quit\n"
    "  --unregister            remove the .krn file type registration, then quit\n"
    "  --help                  show this help and quit\n"
    "  --version               show the version and quit\n":
        "Aufruf: %1 [OPTION] [DATEI]\n"
        "Zeigt eine Bilddatei (BMP, GIF, JPEG, PCX, PNG, TGA, TIFF, WMF, WebP, HEIF,\n"
        "AVIF oder JPEG XL) oder eine geschützte KRN-Datei.\n"
        "\n"
        "  --print DATEI, /p DATEI  DATEI auf dem Standarddrucker drucken, dann beenden\n"
        "  /pt DATEI DRUCKER        DATEI auf DRUCKER drucken, dann beenden\n"
        "  --unregister             die Anmeldung des Dateityps .krn entfernen, dann beenden\n"
        "  --help                   diese Hilfe zeigen und beenden\n"
        "  --version                die Version zeigen und beenden\n",
    # Document
    "The password of %1 was not remembered: the password store could not be written (%2).":
        "Das Passwort von %1 wurde nicht gespeichert: der Passwortspeicher konnte nicht "
        "geschrieben werden (%2).",
    "There is no picture on the Clipboard.": "In der Zwischenablage ist kein Bild.",
    "%1 could not be moved to the trash: %2":
        "%1 konnte nicht in den Papierkorb verschoben werden: %2",
    "%1 is in the trash": "%1 ist im Papierkorb",
    "Rename": "Umbenennen",
    "&New name of %1:": "&Neuer Name für %1:",
    "A name may not hold \"/\".": "Ein Name darf kein \"/\" enthalten.",
    "%1 already exists.": "%1 gibt es schon.",
    "%1 could not be renamed: %2": "%1 konnte nicht umbenannt werden: %2",
    "%1 could not be moved to %2: %3": "%1 konnte nicht nach %2 verschoben werden: %3",
    "%1 could not be copied to %2: %3": "%1 konnte nicht nach %2 kopiert werden: %3",
    "%1 is in %2": "%1 ist in %2",
    "Out of memory.": "Nicht genug Speicher.",
    "No images are selected for the slide show": "Für die Diaschau sind keine Bilder ausgewählt",
    # Password manager: what stands where the store should be
    "%1 is a link to something that is not a regular file, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Verweis auf etwas, das keine gewöhnliche Datei ist, keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is not a regular file, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist keine gewöhnliche Datei und keine Passwortdatei.\n"
        "Entfernen Sie sie, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a link to a FIFO (named pipe), not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Verweis auf ein FIFO (benannte Pipe), keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a FIFO (named pipe), not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein FIFO (benannte Pipe), keine Passwortdatei.\n"
        "Entfernen Sie es, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a link to a device, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Verweis auf ein Gerät, keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a device, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Gerät, keine Passwortdatei.\n"
        "Entfernen Sie es, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a link to a folder, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Verweis auf einen Ordner, keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a folder, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Ordner, keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a link to a socket, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Verweis auf einen Socket, keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    "%1 is a socket, not a password file.\n"
    "Move it away to use or create this user's password manager.":
        "%1 ist ein Socket, keine Passwortdatei.\n"
        "Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.",
    # Settings
    "There is not enough memory to keep the setting %1.":
        "Es ist nicht genug Speicher da, um die Einstellung %1 zu behalten.",
    "The settings file \"%1\" is not a regular file; the defaults are used.":
        "Die Einstellungsdatei \"%1\" ist keine gewöhnliche Datei; die Voreinstellungen gelten.",
    "The settings file \"%1\" could not be read.":
        "Die Einstellungsdatei \"%1\" konnte nicht gelesen werden.",
    "There is not enough memory to read the settings file \"%1\".":
        "Es ist nicht genug Speicher da, um die Einstellungsdatei \"%1\" zu lesen.",
    "The settings file \"%1\" is damaged: it ends before its version.":
        "Die Einstellungsdatei \"%1\" ist beschädigt: sie endet vor ihrer Version.",
    "The settings file \"%1\" is damaged: it ends before its values.":
        "Die Einstellungsdatei \"%1\" ist beschädigt: sie endet vor ihren Werten.",
    "The settings file \"%1\" is damaged: it holds a value of unknown type %2.":
        "Die Einstellungsdatei \"%1\" ist beschädigt: sie enthält einen Wert unbekannten Typs %2.",
    "The settings file \"%1\" is damaged: it ends in the middle of its values.":
        "Die Einstellungsdatei \"%1\" ist beschädigt: sie endet mitten in ihren Werten.",
    "The settings could not be saved to \"%1\": a value is too long or memory ran out.":
        "Die Einstellungen konnten nicht in \"%1\" gespeichert werden: ein Wert ist zu lang oder "
        "der Speicher reichte nicht.",
    "The settings could not be saved to \"%1\": %2.":
        "Die Einstellungen konnten nicht in \"%1\" gespeichert werden: %2.",
    # Print options
    "Picture": "Bild",
    "&Fit to page": "An die Seite &anpassen",
    "C&entre on the page": "Auf der Seite &zentrieren",
    "The image could not be printed.": "Das Bild konnte nicht gedruckt werden.",
    "The image could not be printed on %1.": "Das Bild konnte nicht auf %1 gedruckt werden.",
    # About
    "Korrin Version ": "Korrin Version ",
    "About Korrin": "Über Korrin",
    # Batch dialogs
    "Setup to Convert To Krn Format": "Einrichtung der Umwandlung ins Krn-Format",
    "Batch Convert Files From Krn": "Stapelumwandlung von Dateien aus Krn",
    "Choose a Destination Folder for the Converted Images":
        "Wählen Sie einen Zielordner für die umgewandelten Bilder",
    "You must enter a password for these files": "Sie müssen ein Passwort für diese Dateien eingeben",
    "The two passwords do not match. Type the same password in both boxes":
        "Die beiden Passwörter stimmen nicht überein. Geben Sie in beide Felder dasselbe Passwort ein",
    "You must enter an output folder for these files":
        "Sie müssen einen Ausgabeordner für diese Dateien eingeben",
    "The output folder %1 does not exist": "Der Ausgabeordner %1 existiert nicht",
    "<<   &Add Files to Batch List ...": "<<   Dateien zur Stapelliste &hinzufügen ...",
    ">>   &Remove Selected Files from List": ">>   Ausgewählte Dateien aus der Liste &entfernen",
    "&Start": "&Start",
    "Cancel": "Abbrechen",
    "F&iles to be Converted": "&Umzuwandelnde Dateien",
    "Output &Folder": "Ausgabe&ordner",
    "Add to Active Password &Manager": "Zum aktiven Passwort-&Manager hinzufügen",
    "&Password for all Files in Batch": "&Passwort für alle Dateien des Stapels",
    "C&onfirm Password": "Passwort &bestätigen",
    "Use Active Password &Manager": "Aktiven Passwort-&Manager verwenden",
    "Pr&ompt for Passwords": "Nach Passwörtern &fragen",
    "Ask for the password of a file whose password does not fit; when off, such a file is "
    "reported like any file that cannot be read":
        "Nach dem Passwort einer Datei fragen, deren Passwort nicht passt; ausgeschaltet wird "
        "eine solche Datei wie jede Datei gemeldet, die nicht gelesen werden kann",
    "Second-chance Password to Use for Files not Found in the Active Password Manager":
        "Ersatzpasswort für Dateien, die der aktive Passwort-Manager nicht kennt",
    "Output Forma&t": "Ausgabefo&rmat",
    # Busy
    "Korrin is Busy...": "Korrin ist beschäftigt...",
    # Commands
    "Create a new document\nNew": "Ein neues Dokument anlegen\nNeu",
    "&Open...\tCtrl+O": "Ö&ffnen...\tCtrl+O",
    "Open an existing image file\nOpen": "Eine vorhandene Bilddatei öffnen\nÖffnen",
    "Close the current image\nClose": "Das aktuelle Bild schließen\nSchließen",
    "&Save\tCtrl+S": "&Speichern\tCtrl+S",
    "Save the current imaget\nSave": "Das aktuelle Bild speichern\nSpeichern",
    "Save &As...": "Speichern &unter...",
    "Save the current image with a new name\nSave As":
        "Das aktuelle Bild unter einem neuen Namen speichern\nSpeichern unter",
    "Sav&e As Krn...": "Als &Krn speichern...",
    "Save current image in Korrin (KRN) format\nSave as KRN":
        "Das aktuelle Bild im Korrin-Format (KRN) speichern\nAls KRN speichern",
    "Batch Convert &to Krn...": "Stapelumwandlung &nach Krn...",
    "Convert multiple files to KRN format\nBatch Convert to KRN":
        "Mehrere Dateien ins KRN-Format umwandeln\nStapelumwandlung nach KRN",
    "Batch Convert &from Krn...": "Stapelumwandlung &aus Krn...",
    "Convert KRN files to other formats\nBatch Convert from KRN":
        "KRN-Dateien in andere Formate umwandeln\nStapelumwandlung aus KRN",
    "&Print...\tCtrl+P": "&Drucken...\tCtrl+P",
    "Print the current image\nPrint": "Das aktuelle Bild drucken\nDrucken",
    "Print Pre&view": "Druck&vorschau",
    "Display full pages\nPrint Preview": "Ganze Seiten anzeigen\nDruckvorschau",
    "P&rint Setup...": "Drucker&einrichtung...",
    "Change the printer and printing options\nPrint Setup":
        "Den Drucker und die Druckoptionen ändern\nDruckereinrichtung",
    "E&xit": "&Beenden",
    "Quit the application; prompts to save documents\nExit":
        "Das Programm beenden; fragt, ob Dokumente gespeichert werden sollen\nBeenden",
    "&Disable": "&Ausschalten",
    "Disable the password manager.\nDisable Pwd Manager":
        "Den Passwort-Manager ausschalten.\nPasswort-Manager ausschalten",
    "&Enable": "&Einschalten",
    "Enable the password manager\nEnable Pwd Manager":
        "Den Passwort-Manager einschalten\nPasswort-Manager einschalten",
    "&Options...": "&Optionen...",
    "Configure slide show options\nSlide Show Options":
        "Die Optionen der Diaschau einstellen\nOptionen der Diaschau",
    "Set Source &Folder...": "&Quellordner festlegen...",
    "Specify the image source folder for the slide show\nSet Slide Show Files":
        "Den Ordner der Bilder für die Diaschau festlegen\nDateien der Diaschau festlegen",
    "&Begin": "&Beginnen",
    "Start slide show\nStart Slide Show": "Die Diaschau beginnen\nDiaschau beginnen",
    "&Stop": "&Anhalten",
    "Stop slide show\nStop Slide Show": "Die Diaschau anhalten\nDiaschau anhalten",
    "&Toolbar": "&Werkzeugleiste",
    "Show or hide the toolbar\nToggle ToolBar":
        "Die Werkzeugleiste zeigen oder ausblenden\nWerkzeugleiste ein/aus",
    "&Status Bar": "&Statusleiste",
    "T&humbnail Strip": "&Miniaturleiste",
    "Show or hide the pictures of the folder along the bottom of the window\nThumbnail Strip":
        "Die Bilder des Ordners am unteren Fensterrand zeigen oder verbergen\nMiniaturleiste",
    # Thumbnail strip
    "Thumbnails": "Miniaturen",
    "The pictures of the folder; click one to open it":
        "Die Bilder des Ordners; ein Klick öffnet eines",
    "Show or hide the status bar\nToggle StatusBar":
        "Die Statusleiste zeigen oder ausblenden\nStatusleiste ein/aus",
    "F&ull Screen\tF11": "&Vollbild\tF11",
    "Show the image on the whole screen; Esc ends it\nFull Screen":
        "Das Bild auf dem ganzen Bildschirm zeigen; Esc beendet es\nVollbild",
    "&Fit to Window\tCtrl+0": "An &Fenster anpassen\tCtrl+0",
    "Shrink large images to fit the window\nFit to Window":
        "Große Bilder auf die Fenstergröße verkleinern\nAn Fenster anpassen",
    "&Actual Size\tCtrl+1": "&Originalgröße\tCtrl+1",
    "Show the image at its own size\nActual Size": "Das Bild in seiner eigenen Größe zeigen\nOriginalgröße",
    "Zoom &In\tCtrl++": "Ver&größern\tCtrl++",
    "Enlarge the image\nZoom In": "Das Bild vergrößern\nVergrößern",
    "Zoom &Out\tCtrl+-": "Ver&kleinern\tCtrl+-",
    "Reduce the image\nZoom Out": "Das Bild verkleinern\nVerkleinern",
    "&Next Image\tPage Down": "&Nächstes Bild\tPage Down",
    "Show the next image of the folder\nNext Image": "Das nächste Bild des Ordners zeigen\nNächstes Bild",
    "&Previous Image\tPage Up": "&Vorheriges Bild\tPage Up",
    "Show the previous image of the folder\nPrevious Image":
        "Das vorherige Bild des Ordners zeigen\nVorheriges Bild",
    "Fi&rst Image\tHome": "&Erstes Bild\tHome",
    "Show the first image of the folder\nFirst Image": "Das erste Bild des Ordners zeigen\nErstes Bild",
    "&Last Image\tEnd": "&Letztes Bild\tEnd",
    "Show the last image of the folder\nLast Image": "Das letzte Bild des Ordners zeigen\nLetztes Bild",
    "Preferences...": "Einstellungen...",
    "View and edit program settings\nPreferences":
        "Die Einstellungen des Programms ansehen und ändern\nEinstellungen",
    "&About Korrin...": "Ü&ber Korrin...",
    "Display program information, version number and copyright\nAbout":
        "Informationen zum Programm, Versionsnummer und Urheberrecht anzeigen\nÜber",
    "Copy the selection and put it on the Clipboard\nCopy":
        "Die Auswahl in die Zwischenablage kopieren\nKopieren",
    "Cut the selection and put it on the Clipboard\nCut":
        "Die Auswahl ausschneiden und in die Zwischenablage legen\nAusschneiden",
    "Insert Clipboard contents\nPaste": "Den Inhalt der Zwischenablage einfügen\nEinfügen",
    "Undo the last action\nUndo": "Die letzte Aktion rückgängig machen\nRückgängig",
    "Switch to the next window pane\nNext Pane": "Zum nächsten Fensterbereich wechseln\nNächster Bereich",
    "Switch back to the previous window pane\nPrevious Pane":
        "Zum vorherigen Fensterbereich zurückwechseln\nVorheriger Bereich",
    "&File": "&Datei",
    "&Password Manager": "&Passwort-Manager",
    "&Slide Show": "Dia&schau",
    "&View": "&Ansicht",
    "&Help": "&Hilfe",
    # Document
    "Untitled": "Unbenannt",
    "Looking for password...": "Passwort wird gesucht...",
    "Reading image : ": "Bild wird gelesen: ",
    "Sealed: %1": "Versiegelt: %1",
    "Korrin sealed file": "Versiegelte Korrin-Datei",
    "Sealed: %1, by %2": "Versiegelt: %1, von %2",
    "it holds %1, not a picture": "sie enthält %1, kein Bild",
    "Write &sealed files (.krs) instead": "Stattdessen &versiegelte Dateien (.krs) schreiben",
    "Seal each file as it is (KRN files as a lossless PNG of their pixels), with a key that "
    "resists guessing; KRN and sealed files may then be added too":
        "Jede Datei so versiegeln, wie sie ist (KRN-Dateien als verlustfreies PNG ihrer Pixel), "
        "mit einem Schlüssel, der dem Erraten widersteht; dann können auch KRN- und versiegelte "
        "Dateien hinzugefügt werden",
    "%1 is a KRN or sealed file: such files are converted into sealed files only":
        "%1 ist eine KRN- oder versiegelte Datei: solche Dateien werden nur in versiegelte Dateien "
        "umgewandelt",
    "Making the key of the sealed files...": "Der Schlüssel der versiegelten Dateien wird erzeugt...",
    "The key of these sealed files was not remembered: %1.":
        "Der Schlüssel dieser versiegelten Dateien wurde nicht gespeichert: %1.",
    "The key of %1 was not remembered: %2.": "Der Schlüssel von %1 wurde nicht gespeichert: %2.",
    # Why a sealed file does not open
    "no error": "kein Fehler",
    "not a Korrin sealed file": "keine versiegelte Korrin-Datei",
    "the sealed file was made by a newer version of Korrin, or it is damaged":
        "die versiegelte Datei wurde von einer neueren Version von Korrin erstellt, oder sie ist "
        "beschädigt",
    "the sealed file is damaged or altered": "die versiegelte Datei ist beschädigt oder verändert",
    "the sealed file asks for a key derivation beyond the limit (1 GiB of memory, 10 passes); it "
    "was not made by Korrin":
        "die versiegelte Datei verlangt eine Schlüsselableitung über der Grenze (1 GiB Speicher, "
        "10 Durchläufe); sie wurde nicht von Korrin erstellt",
    "wrong password": "falsches Passwort",
    "not enough memory": "nicht genug Speicher",
    "the file could not be read": "die Datei konnte nicht gelesen werden",
    "the output could not be written": "die Ausgabe konnte nicht geschrieben werden",
    "cancelled": "abgebrochen",
    "the file's name, type or author text is too long or not allowed":
        "der Name, der Typ oder der Autorentext der Datei ist zu lang oder nicht erlaubt",
    "Formatting for display": "Aufbereitung für die Anzeige",
    "Adding password to manager...": "Passwort wird dem Manager hinzugefügt...",
    "Adding password to manager": "Passwort wird dem Manager hinzugefügt",
    "Saving image": "Bild wird gespeichert",
    "Created by %1, using %2": "Erstellt von %1 mit %2",
    "Scanning for image files...": "Bilddateien werden gesucht...",
    "Scanning for %1 files... Found : %2": "%1-Dateien werden gesucht... Gefunden: %2",
    "Invalid Image : ": "Ungültiges Bild: ",
    "Invalid Image : %1 (%2)": "Ungültiges Bild: %1 (%2)",
    "Stopping": "Wird angehalten",
    "Choose a source folder for the slide show images":
        "Wählen Sie einen Quellordner für die Bilder der Diaschau",
    # File dialogs
    "KRN Files (krn)": "KRN-Dateien (krn)",
    "Korrin Sealed Files (krs)": "Versiegelte Korrin-Dateien (krs)",
    "All files (*.*)": "Alle Dateien (*.*)",
    "Image Files (%1)": "Bilddateien (%1)",
    "Korrin Files (*.KRN)": "Korrin-Dateien (*.KRN)",
    "Windows BMP Files (*.BMP)": "Windows-BMP-Dateien (*.BMP)",
    "JPEG Files (*.JPG)": "JPEG-Dateien (*.JPG)",
    "ZSoft PCX Files (*.PCX)": "ZSoft-PCX-Dateien (*.PCX)",
    "PNG Files (*.PNG)": "PNG-Dateien (*.PNG)",
    "Targa TGA Files (*.TGA)": "Targa-TGA-Dateien (*.TGA)",
    "TIFF Files (*.TIF)": "TIFF-Dateien (*.TIF)",
    "GIF Files (*.GIF)": "GIF-Dateien (*.GIF)",
    "Placeable Metafiles (*.WMF)": "Platzierbare Metadateien (*.WMF)",
    "WebP Files (*.WEBP)": "WebP-Dateien (*.WEBP)",
    "HEIF Files (*.HEIC)": "HEIF-Dateien (*.HEIC)",
    "AVIF Files (*.AVIF)": "AVIF-Dateien (*.AVIF)",
    "JPEG XL Files (*.JXL)": "JPEG-XL-Dateien (*.JXL)",
    "Korrin Sealed Files (*.KRS)": "Versiegelte Korrin-Dateien (*.KRS)",
    "Add Files to Conversion List": "Dateien zur Umwandlungsliste hinzufügen",
    "Load image file": "Bilddatei laden",
    "Save current image to this file": "Aktuelles Bild in diese Datei speichern",
    "Save the image as a Korrin file": "Das Bild als Korrin-Datei speichern",
    # Format list
    "Set All": "Alle auswählen",
    "Clear All": "Alle abwählen",
    # Main frame
    "Ready": "Bereit",
    "Standard": "Standard",
    "CAP": "GROSS",
    "NUM": "NUM",
    "SCRL": "ROLLEN",
    # Desktop entry and MIME type
    "Korrin File": "Korrin-Datei",
    "Print with %1": "Mit %1 drucken",
    "Image Viewer": "Bildbetrachter",
    "View images and keep them private": "Bilder ansehen und privat halten",
    # The library's texts of a failed read or write, in the error box
    "\nError : ": "\nFehler: ",
    "\nPress OK To continue": "\nDrücken Sie OK, um fortzufahren",
    "<none>": "<keiner>",
    "There is not enough memory to complete the requested operation.":
        "Es ist nicht genug Speicher frei, um den Vorgang abzuschließen.",
    "Unable to open file": "Die Datei kann nicht geöffnet werden",
    "Unable to read file": "Die Datei kann nicht gelesen werden",
    "Unable to write file": "Die Datei kann nicht geschrieben werden",
    "Parameter error": "Parameterfehler",
    "Invalid BMP file": "Ungültige BMP-Datei",
    "RLE BMP files are not supported": "RLE-komprimierte BMP-Dateien werden nicht unterstützt",
    "Invalid GIF file": "Ungültige GIF-Datei",
    "Invalid JPG file": "Ungültige JPG-Datei",
    "Device context": "Gerätekontext",
    "GetDIBits failed": "GetDIBits ist fehlgeschlagen",
    "Resource not found": "Ressource nicht gefunden",
    "Operation cancelled by user": "Vorgang vom Benutzer abgebrochen",
    "Invalid PNG file": "Ungültige PNG-Datei",
    "Internal PNG creation error - possibly bad params":
        "Interner Fehler beim Erzeugen der PNG-Datei - vielleicht falsche Parameter",
    "Internal error": "Interner Fehler",
    "Unable to create font.": "Die Schrift kann nicht erzeugt werden.",
    "Invalid TIFF file": "Ungültige TIFF-Datei",
    "Invalid PCX file": "Ungültige PCX-Datei",
    "Invalid TGA file": "Ungültige TGA-Datei",
    "There was an error reading the file : version info.\nDouble-check your password.":
        "Beim Lesen der Datei trat ein Fehler auf: Versionsangabe.\nPrüfen Sie Ihr Passwort.",
    "Invalid Korrin File": "Ungültige Korrin-Datei",
    "There was an error while compressing the image data.":
        "Beim Komprimieren der Bilddaten trat ein Fehler auf.",
    "There was an error while decompressing the image data.":
        "Beim Entpacken der Bilddaten trat ein Fehler auf.",
    "The file is a symbolic link of another user or in a shared folder; it is not written through":
        "Die Datei ist ein symbolischer Link eines anderen Benutzers oder liegt in einem "
        "gemeinsamen Ordner; durch ihn wird nicht geschrieben",
    "The image has more pixels than the pixel limit allows":
        "Das Bild hat mehr Pixel, als die Pixelgrenze erlaubt",
    "Not a regular file": "Keine gewöhnliche Datei",
    "The file was replaced by another program while it was being saved; "
    "nothing was written over it.":
        "Die Datei wurde von einem anderen Programm ersetzt, während sie gespeichert wurde; "
        "nichts wurde überschrieben.",
    "Invalid WebP file": "Ungültige WebP-Datei",
    "Invalid HEIF file": "Ungültige HEIF-Datei",
    "Invalid AVIF file": "Ungültige AVIF-Datei",
    "Invalid JPEG XL file": "Ungültige JPEG-XL-Datei",
    "Not an image of a type that can be read": "Kein Bild eines Typs, der gelesen werden kann",
    "A WebP file holds at most 16383 x 16383 pixels":
        "Eine WebP-Datei fasst höchstens 16383 x 16383 Pixel",
    # Why a KRN file does not read, in the words of the krn tool
    "The password does not fit this file.": "Das Passwort passt nicht zu dieser Datei.",
    "This is not a KRN file, or its beginning is damaged.":
        "Dies ist keine KRN-Datei, oder ihr Anfang ist beschädigt.",
    "The file is damaged: its password fits (its header reads), but row %1 does not decompress.":
        "Die Datei ist beschädigt: Ihr Passwort passt (ihr Kopf lässt sich lesen), aber Zeile %1 "
        "lässt sich nicht entpacken.",
    "The file ends early: it was cut short, as by a copy or a download that did not finish.":
        "Die Datei endet zu früh: Sie wurde abgeschnitten, etwa von einer Kopie oder einem "
        "Download, die nicht fertig wurden.",
    "The file uses a compression or feature that this version cannot decode":
        "Die Datei verwendet eine Kompression oder Eigenschaft, die diese Version nicht "
        "dekodieren kann",
    # The colour picker's colours
    "Black": "Schwarz", "Brown": "Braun", "Dark Olive": "Dunkles Oliv", "Dark Green": "Dunkelgrün",
    "Dark Teal": "Dunkles Blaugrün", "Navy": "Marineblau", "Indigo": "Indigo",
    "Dark Grey": "Dunkelgrau", "Dark Red": "Dunkelrot", "Orange": "Orange",
    "Dark Yellow": "Dunkelgelb", "Green": "Grün", "Teal": "Blaugrün", "Blue": "Blau",
    "Blue Grey": "Blaugrau", "Grey": "Grau", "Red": "Rot", "Light Orange": "Hellorange",
    "Lime": "Limette", "Sea Green": "Meergrün", "Aqua": "Aquamarin", "Light Blue": "Hellblau",
    "Violet": "Violett", "Light Grey": "Hellgrau", "Pink": "Pink", "Gold": "Gold",
    "Yellow": "Gelb", "Bright Green": "Leuchtgrün", "Turquoise": "Türkis", "Sky Blue": "Himmelblau",
    "Plum": "Pflaume", "Silver": "Silber", "Rose": "Rosa", "Tan": "Hellbraun",
    "Light Yellow": "Hellgelb", "Light Green": "Hellgrün", "Light Turquoise": "Helltürkis",
    "Pale Blue": "Blassblau", "Lavender": "Lavendel", "White": "Weiß",
    "More...": "Weitere...",
    # The link control's texts of a link that could not be opened
    "Unable to open hyperlink:\n\n": "Der Link kann nicht geöffnet werden:\n\n",
    "The operating system is out\nof memory or resources.":
        "Dem Betriebssystem fehlt es\nan Speicher oder Ressourcen.",
    "The specified file was not found.": "Die angegebene Datei wurde nicht gefunden.",
    "The specified path was not found.": "Der angegebene Pfad wurde nicht gefunden.",
    "The operating system denied\naccess to the specified file.":
        "Das Betriebssystem verweigerte\nden Zugriff auf die angegebene Datei.",
    "There was not enough memory to complete the operation.":
        "Es war nicht genug Speicher frei, um den Vorgang abzuschließen.",
    "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).":
        "Die .EXE-Datei ist ungültig\n(keine Win32-.EXE oder Fehler im .EXE-Abbild).",
    "A sharing violation occurred. ": "Eine Freigabeverletzung ist aufgetreten. ",
    "The filename association is\nincomplete or invalid.":
        "Die Zuordnung des Dateinamens ist\nunvollständig oder ungültig.",
    "The DDE transaction could not\nbe completed because the request timed out.":
        "Die DDE-Transaktion konnte nicht\nabgeschlossen werden, weil die Anfrage zu lange dauerte.",
    "The DDE transaction failed.": "Die DDE-Transaktion ist fehlgeschlagen.",
    "The DDE transaction could not\nbe completed because other DDE transactions\nwere being "
    "processed.":
        "Die DDE-Transaktion konnte nicht\nabgeschlossen werden, weil andere DDE-Transaktionen\n"
        "bearbeitet wurden.",
    "There is no application associated\nwith the given filename extension.":
        "Mit der angegebenen Dateiendung\nist kein Programm verknüpft.",
    "The specified dynamic-link library was not found.":
        "Die angegebene dynamische Bibliothek wurde nicht gefunden.",
    "Unknown Error (%1) occurred.": "Ein unbekannter Fehler (%1) ist aufgetreten.",
    # The password manager's login
    "Invalid user name and password combination.\nAccess denied":
        "Benutzername und Passwort passen nicht zusammen.\nZugriff verweigert",
    "No password file was found for that user / password.\n"
    "Would you like to create a new blank password manager?":
        "Für diesen Benutzer und dieses Passwort wurde keine Passwortdatei gefunden.\n"
        "Möchten Sie einen neuen, leeren Passwort-Manager anlegen?",
    "The file %1 already exists. Do you want to overwrite?":
        "Die Datei %1 gibt es schon. Möchten Sie sie überschreiben?",
    "Password manager creation failed": "Der Passwort-Manager konnte nicht angelegt werden",
    # Commands of this round: shortcuts, turning, the clipboard, file commands, the slide show
    "Keyboard Shortcuts": "Tastenkürzel",
    "Save keeps the turned image": "Speichern behält das gedrehte Bild",
    "The image is on the Clipboard": "Das Bild ist in der Zwischenablage",
    "Move %1 to the trash?": "%1 in den Papierkorb verschieben?",
    "Move the file to this folder": "Die Datei in diesen Ordner verschieben",
    "Copy the file to this folder": "Die Datei in diesen Ordner kopieren",
    "No file manager could show %1.": "Kein Dateimanager konnte %1 zeigen.",
    "Paused; Space goes on": "Angehalten; Leertaste setzt fort",
    "Previous or next image while the picture fits the window":
        "Vorheriges oder nächstes Bild, solange das Bild ins Fenster passt",
    "Zoom in or out about the pointer": "Um den Mauszeiger vergrößern oder verkleinern",
    "Leave full screen": "Vollbild verlassen",
    "Pause an animation, or play it on": "Eine Animation anhalten oder weiterspielen",
    "Pause an animation and show its next frame":
        "Eine Animation anhalten und ihr nächstes Einzelbild zeigen",
    "Frame %1 of %2, paused": "Einzelbild %1 von %2, angehalten",
    "Left, Right": "Links, Rechts",
    # Open dialog
    "No Image": "Kein Bild",
    "%1 x %2\nPixels": "%1 x %2\nPixel",
    # Overwrite
    "Overwrite Confirmation": "Überschreiben bestätigen",
    "A file with this name already exists. &Enter a new name or press Overwrite to overwrite "
    "this file.":
        "Eine Datei dieses Namens gibt es schon. Geben Sie einen neuen Namen e&in oder wählen Sie "
        "Überschreiben, um diese Datei zu überschreiben.",
    "Use &New Name": "&Neuen Namen verwenden",
    "&Overwrite": "Über&schreiben",
    "S&kip This File": "Diese Datei &überspringen",
    "Overwrite &All": "&Alle überschreiben",
    "&Skip All": "Alle übersprin&gen",
    "Abort": "Abbrechen",
    # Password dialogs
    "Password Manager Login": "Anmeldung am Passwort-Manager",
    "You must enter a user name": "Sie müssen einen Benutzernamen eingeben",
    "You must enter a password": "Sie müssen ein Passwort eingeben",
    "You must enter a password, or Cancel": "Sie müssen ein Passwort eingeben oder abbrechen",
    "&User name": "&Benutzername",
    "&Password": "&Passwort",
    "&Remember this password": "Dieses Passwort &merken",
    "Enter the File's Password": "Passwort der Datei eingeben",
    "Password Not Found by Pwd Manager": "Passwort vom Passwort-Manager nicht gefunden",
    # Preferences
    "General Preferences": "Allgemeine Einstellungen",
    "KRN image &author name": "Name des &Autors von KRN-Bildern",
    "&Background color": "&Hintergrundfarbe",
    # Slide show options
    "Slide Show Options": "Optionen der Diaschau",
    "Show files with these &formats": "Dateien dieser &Formate zeigen",
    "&Delay (seconds)": "&Verzögerung (Sekunden)",
    "No &error boxes during slide show": "Keine Fehler&meldungen während der Diaschau",
    "Scan source &sub-folders for images": "&Unterordner der Quelle nach Bildern durchsuchen",
    "Please enter an integer between %1 and %2.": "Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein.",
    # Added: the file, image, slide-show and view commands, the dialogs' keys
    "Second-chance &Password to Use for Files not Found in the Active Password Manager":
        "Ersatz&passwort für Dateien, die der aktive Passwort-Manager nicht kennt",
    "A&bort":
        "A&bbrechen",
    "&Abort":
        "&Abbrechen",
    "&Confirm password":
        "Passwort &bestätigen",
    "&Close Image\tCtrl+W":
        "Bild &schließen\tCtrl+W",
    "Re&name...\tF2":
        "&Umbenennen...\tF2",
    "Give the image's file another name\nRename":
        "Der Datei des Bildes einen anderen Namen geben\nUmbenennen",
    "Cop&y To...":
        "&Kopieren nach...",
    "Copy the image's file to another folder\nCopy To":
        "Die Datei des Bildes in einen anderen Ordner kopieren\nKopieren nach",
    "&Move To...":
        "&Verschieben nach...",
    "Move the image's file to another folder\nMove To":
        "Die Datei des Bildes in einen anderen Ordner verschieben\nVerschieben nach",
    "&Delete\tDel":
        "&Löschen\tDel",
    "Move the image's file to the trash\nDelete":
        "Die Datei des Bildes in den Papierkorb verschieben\nLöschen",
    "Open Containing Fol&der":
        "Enthaltenden &Ordner öffnen",
    "Show the folder of the image's file in the file manager\nOpen Folder":
        "Den Ordner der Datei des Bildes in der Dateiverwaltung zeigen\nOrdner öffnen",
    "Ask &Before Deleting":
        "Vor dem Löschen &fragen",
    "Ask before a file is moved to the trash\nAsk Before Deleting":
        "Fragen, bevor eine Datei in den Papierkorb verschoben wird\nVor dem Löschen fragen",
    "&Pause\tSpace":
        "&Pause\tSpace",
    "Hold the slide show on this image, or go on\nPause Slide Show":
        "Die Diaschau bei diesem Bild halten oder fortsetzen\nDiaschau pausieren",
    "S&huffle":
        "&Zufällige Reihenfolge",
    "Show the images of the next slide shows in a random order\nShuffle":
        "Die Bilder der nächsten Diaschauen in zufälliger Reihenfolge zeigen\nZufällige Reihenfolge",
    "&Wheel Steps Through Images":
        "Maus&rad blättert durch die Bilder",
    "The mouse wheel shows the next or previous image while the image fits\nWheel Steps":
        "Das Mausrad zeigt das nächste oder vorherige Bild, solange das Bild ins Fenster passt\nMausrad blättert",
    "&Centre Small Images":
        "Kleine Bilder &zentrieren",
    "Show images smaller than the window in its middle\nCentre Small Images":
        "Bilder, die kleiner als das Fenster sind, in seiner Mitte zeigen\nKleine Bilder zentrieren",
    "&Copy Image\tCtrl+C":
        "Bild &kopieren\tCtrl+C",
    "Copy the image and put it on the Clipboard\nCopy":
        "Das Bild in die Zwischenablage kopieren\nKopieren",
    "&Paste as New Image\tCtrl+V":
        "Als neues Bild &einfügen\tCtrl+V",
    "Show the picture on the Clipboard as a new image\nPaste":
        "Das Bild der Zwischenablage als neues Bild zeigen\nEinfügen",
    "Rotate &Left\tCtrl+L":
        "Nach &links drehen\tCtrl+L",
    "Turn the image a quarter turn to the left\nRotate Left":
        "Das Bild eine Vierteldrehung nach links drehen\nNach links drehen",
    "Rotate &Right\tCtrl+R":
        "Nach &rechts drehen\tCtrl+R",
    "Turn the image a quarter turn to the right\nRotate Right":
        "Das Bild eine Vierteldrehung nach rechts drehen\nNach rechts drehen",
    "Rotate &Half a Turn":
        "&Halbe Drehung",
    "Turn the image upside down\nRotate 180 Degrees":
        "Das Bild auf den Kopf stellen\nUm 180 Grad drehen",
    "&Mirror\tCtrl+M":
        "&Spiegeln\tCtrl+M",
    "Mirror the image left to right\nMirror":
        "Das Bild von links nach rechts spiegeln\nSpiegeln",
    "Show the commands for the picture\nContext Menu":
        "Die Befehle für das Bild zeigen\nKontextmenü",
    "&Keyboard Shortcuts\tF1":
        "&Tastenkürzel\tF1",
    "List the keys of the commands\nKeyboard Shortcuts":
        "Die Tasten der Befehle auflisten\nTastenkürzel",
    "&Image":
        "&Bild",
    "Sort by &Name": "Nach &Namen sortieren",
    "Step through the folder by name, numbers in order\nSort by Name":
        "Den Ordner nach Namen durchblättern, Zahlen in ihrer Reihenfolge\nNach Namen sortieren",
    "Sort by &Date": "Nach &Datum sortieren",
    "Step through the folder from the oldest file to the newest\nSort by Date":
        "Den Ordner von der ältesten zur neuesten Datei durchblättern\nNach Datum sortieren",
    "Sort by Si&ze": "Nach &Größe sortieren",
    "Step through the folder from the smallest file to the largest\nSort by Size":
        "Den Ordner von der kleinsten zur größten Datei durchblättern\nNach Größe sortieren",
    # One window
    "Open Files in One &Window": "Dateien &in einem Fenster öffnen",
    "Starting Korrin with a file again opens it in this window\nOne Window":
        "Ein weiterer Start von Korrin mit einer Datei öffnet sie in diesem Fenster\nEin Fenster",
    # The information panel
    "I&mage Information\tCtrl+I": "Bild&informationen\tCtrl+I",
    "Show or hide the size, file, colour profile and camera of the image\nImage Information":
        "Größe, Datei, Farbprofil und Kamera des Bildes zeigen oder ausblenden\nBildinformationen",
    "Image Information": "Bildinformationen",
    "No image": "Kein Bild",
    "Size": "Größe",
    "%1 pixels": "%1 Pixel",
    "Type": "Typ",
    "File size": "Dateigröße",
    "%1 bytes": "%1 Bytes",
    "Modified": "Geändert",
    "Created": "Erstellt",
    "Colour profile": "Farbprofil",
    "none (sRGB)": "keines (sRGB)",
    "embedded, without a name": "eingebettet, ohne Namen",
    "Camera": "Kamera",
    "Lens": "Objektiv",
    "Taken": "Aufgenommen",
    "Protection": "Schutz",
    "KRN file, enciphered with its password": "KRN-Datei, mit ihrem Passwort verschlüsselt",
    "Written by": "Geschrieben von",
    "Author": "Autor",
    "Written on": "Geschrieben am",
    "Sealed file, version %1": "Versiegelte Datei, Version %1",
    "Key derivation": "Schlüsselableitung",
    "1 pass": "1 Durchgang",
    "%1 passes": "%1 Durchgänge",
    "Cipher": "Verschlüsselung",
    "chunks of %1": "Blöcke zu %1",
}


# krn's help: the option descriptions (filled to the terminal's width by
# the tool, so one line here) and the help texts (lines of at most 80
# columns).
KRN_HELP = {
    "the folder of the converted files, made when missing;\n-o - writes the one converted image to standard output\n(not to a terminal)":
        "der Ordner der umgewandelten Dateien, angelegt, wenn er fehlt; -o - schreibt das eine umgewandelte Bild auf die Standardausgabe (nicht auf ein Terminal)",
    "the folder of the KRN files, made when missing (default:\neach file's own folder)":
        "der Ordner der KRN-Dateien, angelegt, wenn er fehlt (Vorgabe: der Ordner jeder Datei)",
    "convert the images in the folders given, and in their\nfolders, into the same folders under -o DIR":
        "die Bilder der angegebenen Ordner und ihrer Unterordner in dieselben Ordner unter -o DIR umwandeln",
    "convert the KRN files in the folders given, and in their\nfolders, into the same folders under -o DIR":
        "die KRN-Dateien der angegebenen Ordner und ihrer Unterordner in dieselben Ordner unter -o DIR umwandeln",
    "remove each image once its KRN file has been read back\nand gives the same pixels (not what the disk may keep)":
        "jedes Bild entfernen, sobald seine KRN-Datei zurückgelesen wurde und dieselben Pixel ergibt (nicht, was der Datenträger noch aufbewahren mag)",
    "refuse an image whose file ends early (by default it is\nconverted with the reader's fill for what is missing, and\nthe tool says so)":
        "ein Bild ablehnen, dessen Datei zu früh endet (sonst wird es mit der Füllung des Lesers für das Fehlende umgewandelt, und das Werkzeug sagt es)",
    "%1 (default: png); sealed files are\nrestored as they were sealed unless it is given":
        "%1 (Vorgabe: png); versiegelte Dateien werden so wiederhergestellt, wie sie versiegelt wurden, wenn es nicht angegeben ist",
    "the type written when OUT is - (standard output)":
        "der geschriebene Typ, wenn OUT - ist (Standardausgabe)",
    "write Korrin sealed files (DIR/<name>.krs): the files' own\nbytes, any type, under a key derived from the password":
        "versiegelte Korrin-Dateien schreiben (DIR/<Name>.krs): die Bytes der Dateien selbst, jeden Typs, unter einem aus dem Passwort abgeleiteten Schlüssel",
    "JPEG quality of the written files, 1 to 100 (75); WebP files\nare lossy at it, lossless without it":
        "JPEG-Qualität der geschriebenen Dateien, 1 bis 100 (75); WebP-Dateien sind damit verlustbehaftet, ohne es verlustfrei",
    "PNG compression level of the written files, 0 to 9 (6)":
        "PNG-Kompressionsstufe der geschriebenen Dateien, 0 bis 9 (6)",
    "ask (default), all or skip when OUT exists":
        "ask (Vorgabe), all oder skip, wenn es OUT schon gibt",
    "ask (default), all, skip or new-name for targets that\nexist (new-name writes <name>-2 and so on beside them)":
        "ask (Vorgabe), all, skip oder new-name für Ziele, die es schon gibt (new-name schreibt <Name>-2 und so fort daneben)",
    "replace OUT when it exists (--overwrite all)":
        "OUT ersetzen, wenn es das schon gibt (--overwrite all)",
    "read the password at the terminal": "das Passwort am Terminal lesen",
    "use USER's password manager; its password is read from\nthe two options below, KRN_LOGIN_PASSWORD or the terminal":
        "den Passwort-Manager von USER verwenden; sein Passwort kommt aus den beiden Optionen unten, KRN_LOGIN_PASSWORD oder vom Terminal",
    "the manager's password is the first line of FILE":
        "das Passwort des Managers ist die erste Zeile von FILE",
    "the manager's password is the first line of standard\ninput":
        "das Passwort des Managers ist die erste Zeile der Standardeingabe",
    "remember each new file's password in the manager\n(implied by --login)":
        "das Passwort jeder neuen Datei im Manager speichern (mit --login eingeschlossen)",
    "take each file's password from the manager (implied\nby --login); the password read as below is the second\nchance for files it does not know, and may be empty":
        "das Passwort jeder Datei aus dem Manager nehmen (mit --login eingeschlossen); das wie unten gelesene Passwort ist der zweite Versuch für Dateien, die er nicht kennt, und darf leer sein",
    "look each file's password up in the manager\n(implied by --login)":
        "das Passwort jeder Datei im Manager nachschlagen (mit --login eingeschlossen)",
    "create USER's password manager when it has none":
        "den Passwort-Manager von USER anlegen, wenn er keinen hat",
    "the password is the first line of FILE": "das Passwort ist die erste Zeile von FILE",
    "the password is the first line of standard input":
        "das Passwort ist die erste Zeile der Standardeingabe",
    "read the list of files from FILE (- for standard input)":
        "die Liste der Dateien aus FILE lesen (- für die Standardeingabe)",
    "the list is separated by NUL characters (find -print0)":
        "die Liste ist durch NUL-Zeichen getrennt (find -print0)",
    "convert N files at once (default: one per processor)":
        "N Dateien auf einmal umwandeln (Vorgabe: eine je Prozessor)",
    "refuse images of more than N pixels, before reading them\n(default: the setting, else 268435456: 256 megapixels)":
        "Bilder von mehr als N Pixeln ablehnen, bevor sie gelesen werden (Vorgabe: die Einstellung, sonst 268435456: 256 Megapixel)",
    "no progress bar and no summary": "kein Fortschrittsbalken und keine Zusammenfassung",
    "no messages but errors": "keine Meldungen außer Fehlern",
    "one JSON object per file on standard output":
        "ein JSON-Objekt je Datei auf der Standardausgabe",
    "name each file converted on standard output":
        "jede umgewandelte Datei auf der Standardausgabe nennen",
    "say what was converted": "sagen, was umgewandelt wurde",
    "show this help": "diese Hilfe zeigen",
    "show the version": "die Version zeigen",
    "the file on standard input (its target is named stdin)":
        "die Datei auf der Standardeingabe (ihr Ziel heißt stdin)",
    "\nPasswords are never taken from the command line: they come from --password-file,\n--password-stdin or the environment variable KRN_PASSWORD, or else from the\nterminal, without echo.\n":
        "\nPasswörter kommen nie von der Befehlszeile: sie kommen aus --password-file,\n"
        "--password-stdin oder der Umgebungsvariablen KRN_PASSWORD, sonst vom Terminal,\n"
        "ohne Echo.\n",
    "\nA target that is a symbolic link is followed (and the file it points to named\nand replaced) only when the link is yours and not in a sticky folder that\neveryone may write, such as /tmp; any other link fails the file and is left as\nit is.\n":
        "\nEinem Ziel, das ein symbolischer Verweis ist, wird nur gefolgt (und die Datei,\n"
        "auf die er zeigt, genannt und ersetzt), wenn der Verweis Ihnen gehört und nicht\n"
        "in einem Ordner mit Sticky-Bit liegt, den jeder schreiben darf, wie /tmp; bei\n"
        "jedem anderen Verweis schlägt die Datei fehl, und er bleibt, wie er ist.\n",
    "\nExit status: 0 when every file was converted or skipped as asked; 1 when a file\nfailed or was not converted (a target that exists with nobody to ask, a password\nthat does not fit, a full disk, which stops the batch at the first file that\ndoes not fit); 2 for wrong usage; 130 when interrupted with Ctrl+C.\n":
        "\nRückgabewert: 0, wenn jede Datei umgewandelt oder wie gewünscht übergangen\n"
        "wurde; 1, wenn eine Datei fehlschlug oder nicht umgewandelt wurde (ein Ziel, das\n"
        "es schon gibt, ohne jemanden zum Fragen, ein Passwort, das nicht passt, ein\n"
        "voller Datenträger, der den Stapel bei der ersten Datei anhält, die nicht mehr\n"
        "passt); 2 bei falschem Aufruf; 130 nach einem Abbruch mit Strg+C.\n",
    "\nExit status: 0 when OUT was written, or kept as asked; 1 when IN could not be\nread or OUT written, or OUT exists with nobody to ask; 2 for wrong usage (a type\nthat cannot be read or written, no password); 130 when interrupted with Ctrl+C.\n":
        "\nRückgabewert: 0, wenn OUT geschrieben oder wie gewünscht behalten wurde; 1, wenn\n"
        "IN nicht gelesen oder OUT nicht geschrieben werden konnte oder es OUT schon\n"
        "gibt, ohne jemanden zum Fragen; 2 bei falschem Aufruf (ein Typ, der nicht\n"
        "gelesen oder geschrieben werden kann, kein Passwort); 130 nach einem Abbruch\n"
        "mit Strg+C.\n",
    "\nExit status: 0 when every file's id (and, with a password, its header) was read;\n1 when a file could not be read, is no KRN file or its password does not fit;\n2 for wrong usage; 130 when interrupted with Ctrl+C.\n":
        "\nRückgabewert: 0, wenn die Kennung jeder Datei (und mit Passwort ihr Kopf)\n"
        "gelesen wurde; 1, wenn eine Datei nicht gelesen werden konnte, keine KRN-Datei\n"
        "ist oder ihr Passwort nicht passt; 2 bei falschem Aufruf; 130 nach einem\n"
        "Abbruch mit Strg+C.\n",
    "Usage: krn COMMAND [OPTION]... [FILE]...\nProtect images in KRN files and convert them back, without the viewer.\n\nCommands:\n":
        "Aufruf: krn COMMAND [OPTION]... [FILE]...\n"
        "Bilder in KRN-Dateien schützen und zurückwandeln, ohne den Betrachter.\n\n"
        "Befehle:\n",
    "convert images into KRN files under one password,\nor with --sealed seal any files as Korrin sealed files":
        "Bilder unter einem Passwort in KRN-Dateien umwandeln, oder mit --sealed beliebige Dateien als versiegelte Korrin-Dateien versiegeln",
    "convert KRN files into %1,\nand restore Korrin sealed files":
        "KRN-Dateien in %1 umwandeln und versiegelte Korrin-Dateien wiederherstellen",
    "convert one file into the type of OUT's extension":
        "eine Datei in den Typ der Endung von OUT umwandeln",
    "show a KRN file's id, and with its password its size,\nbytes per pixel, date, program and author; a sealed\nfile's clear header":
        "die Kennung einer KRN-Datei zeigen, mit ihrem Passwort auch Größe, Bytes je Pixel, Datum, Programm und Autor; den klaren Kopf einer versiegelten Datei",
    "show the help of COMMAND (as krn COMMAND --help)":
        "die Hilfe zu COMMAND zeigen (wie krn COMMAND --help)",
    "Usage: krn encrypt [OPTION]... FILE... [-o DIR]\nConvert images of any readable type into DIR/<name>.krn (without -o, beside each\nimage), all under one password (typed twice at the terminal). The images stay\nas they are. A file whose content shows another type than its extension is\nread by its content, and the tool says so. A name that is taken, by a file this\nrun wrote or one another program made meanwhile, becomes <name>-2.krn and so\non, and the tool says so.\nWith --sealed every FILE, of any type, becomes DIR/<name>.krs, a Korrin sealed\nfile: its bytes unchanged, with its name, type and author, enciphered and\nauthenticated under a key derived from the password (Argon2id), so a changed\nfile is refused and guessing the password is slow. -r takes the pictures of the\nfolders and mirrors them as for KRN files.\n\n":
        "Aufruf: krn encrypt [OPTION]... FILE... [-o DIR]\n"
        "Bilder jedes lesbaren Typs in DIR/<Name>.krn umwandeln (ohne -o neben jedem\n"
        "Bild), alle unter einem Passwort (am Terminal zweimal eingegeben). Die Bilder\n"
        "bleiben, wie sie sind. Eine Datei, deren Inhalt einen anderen Typ zeigt als\n"
        "ihre Endung, wird nach ihrem Inhalt gelesen, und das Werkzeug sagt es. Ein\n"
        "vergebener Name, durch eine Datei dieses Laufs oder eine, die ein anderes\n"
        "Programm inzwischen angelegt hat, wird zu <Name>-2.krn und so fort, und das\n"
        "Werkzeug sagt es.\n"
        "Mit --sealed wird jede FILE, jeden Typs, zu DIR/<Name>.krs, einer\n"
        "versiegelten Korrin-Datei: ihre Bytes unverändert, mit Name, Typ und Autor,\n"
        "verschlüsselt und beglaubigt unter einem aus dem Passwort abgeleiteten Schlüssel\n"
        "(Argon2id), so dass eine veränderte Datei abgelehnt wird und das Raten des\n"
        "Passworts langsam ist. -r nimmt die Bilder der Ordner und spiegelt sie wie bei\n"
        "KRN-Dateien.\n\n",
    "Usage: krn decrypt [OPTION]... FILE.krn... -o DIR\nConvert KRN files into DIR/<name>.<format>. When a file's password does not fit,\nits password is asked for at the terminal. New files are readable by you only\n(mode 0600), since they hold in the clear what the KRN files protect.\nKorrin sealed files (known by their content) are restored as DIR/<the name they\nwere sealed with>, byte for byte, or with --format converted into that type; a\ndamaged or altered sealed file is refused and nothing of it is written.\n\n":
        "Aufruf: krn decrypt [OPTION]... FILE.krn... -o DIR\n"
        "KRN-Dateien in DIR/<Name>.<Format> umwandeln. Passt das Passwort einer Datei\n"
        "nicht, wird am Terminal nach ihrem Passwort gefragt. Neue Dateien kann nur Sie\n"
        "lesen (Modus 0600), da sie im Klaren enthalten, was die KRN-Dateien schützen.\n"
        "Versiegelte Korrin-Dateien (an ihrem Inhalt erkannt) werden als DIR/<der\n"
        "Name, unter dem sie versiegelt wurden> wiederhergestellt, Byte für Byte, oder\n"
        "mit --format in diesen Typ umgewandelt; eine beschädigte oder veränderte\n"
        "versiegelte Datei wird abgelehnt, und nichts von ihr wird geschrieben.\n\n",
    "Usage: krn convert [OPTION]... IN OUT\nConvert one image into the type of OUT's extension (.krn, .krs, .jpg, .png,\n.bmp, .pcx, .tif, .gif, .tga). A KRN or sealed file on either side needs a\npassword; a new one's password is typed twice at the terminal. OUT.krs seals\nIN as it is, whatever its type (a KRN file as a lossless PNG of its pixels);\nIN.krs is opened in memory and converted. A new clear file made from a KRN\nfile is readable by you only (mode 0600). IN may be - for an image on standard\ninput, OUT - for standard output, with --format naming the type.\nA file whose content shows another type than its extension is read by its\ncontent, and the tool says so.\n\n":
        "Aufruf: krn convert [OPTION]... IN OUT\n"
        "Ein Bild in den Typ der Endung von OUT umwandeln (.krn, .krs, .jpg, .png, .bmp,\n"
        ".pcx, .tif, .gif, .tga). Eine KRN- oder versiegelte Datei auf einer der Seiten\n"
        "braucht ein Passwort; das Passwort einer neuen wird am Terminal zweimal\n"
        "eingegeben. OUT.krs versiegelt IN, wie es ist, welchen Typs auch immer (eine\n"
        "KRN-Datei als verlustfreies PNG ihrer Pixel); IN.krs wird im Speicher geöffnet\n"
        "und umgewandelt. Eine neue klare Datei aus einer KRN-Datei kann nur Sie lesen\n"
        "(Modus 0600). IN darf - sein für ein Bild auf der Standardeingabe, OUT - für\n"
        "die Standardausgabe, wobei --format den Typ nennt.\n"
        "Eine Datei, deren Inhalt einen anderen Typ zeigt als ihre Endung, wird nach\n"
        "ihrem Inhalt gelesen, und das Werkzeug sagt es.\n\n",
    "Usage: krn info [OPTION]... FILE.krn...\nShow the clear file id of KRN files; with a password, or a password manager that\nknows the file, also its size, bytes per pixel, date, program and author. For a\nKorrin sealed file, what its clear header says (no password needed): the key\nderivation's cost and salt, the chunks and the sealed size.\n\n":
        "Aufruf: krn info [OPTION]... FILE.krn...\n"
        "Die klare Dateikennung von KRN-Dateien zeigen; mit einem Passwort oder einem\n"
        "Passwort-Manager, der die Datei kennt, auch Größe, Bytes je Pixel, Datum,\n"
        "Programm und Autor. Bei einer versiegelten Korrin-Datei, was ihr klarer Kopf\n"
        "sagt (ohne Passwort): Kosten und Salz der Schlüsselableitung, die Stücke und\n"
        "die versiegelte Größe.\n\n",
}
GERMAN.update(KRN_HELP)


# The keys a German keyboard and Qt's German texts name otherwise, for the
# shortcut a menu text shows after its tab.
GERMAN_KEYS = [("Ctrl+", "Strg+"), ("Shift+", "Umschalt+"), ("Page Down", "Bild ab"),
               ("Page Up", "Bild auf"), ("Home", "Pos1"), ("End", "Ende"), ("Del", "Entf"),
               ("Space", "Leertaste")]


def german_keys(text):
    if "\t" not in text:
        return text
    menu, keys = text.split("\t", 1)
    if keys in ("Del", "End", "Home", "Space", "Page Down", "Page Up") or "+" in keys:
        for english, german in GERMAN_KEYS:
            if keys.startswith(english) or keys == english:
                keys = german + keys[len(english):]
    return menu + "\t" + keys


def fill(match):
    source = html.unescape(match.group(1))
    german = GERMAN.get(source)
    if german is None:
        return match.group(0)
    if isinstance(german, str):
        german = german_keys(german)
    if isinstance(german, tuple):
        # A text with %n: its singular and plural forms.
        forms = "".join(f"\n            <numerusform>{html.escape(form, quote=False)}"
                        "</numerusform>" for form in german)
        return (f"<source>{match.group(1)}</source>\n"
                f"        <translation>{forms}\n        </translation>")
    return (f"<source>{match.group(1)}</source>\n"
            f"        <translation>{html.escape(german, quote=False)}</translation>")


def main():
    for path in sorted(pathlib.Path(__file__).parent.glob("*_de.ts")):
        text = path.read_text(encoding="utf-8")
        text = re.sub(r"<source>(.*?)</source>\s*<translation[^>]*>.*?</translation>", fill, text,
                      flags=re.S)
        path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()

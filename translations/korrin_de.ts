<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Korrin Version </source>
        <translation>Korrin Version </translation>
    </message>
    <message>
        <source>About Korrin</source>
        <translation>Über Korrin</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Saving...</source>
        <translation>Wird gespeichert...</translation>
    </message>
    <message>
        <source>Looking for password...</source>
        <translation>Passwort wird gesucht...</translation>
    </message>
    <message>
        <source>%1 was written by this batch and is not replaced: this file is written to %2.</source>
        <translation>%1 wurde von diesem Stapel geschrieben und wird nicht ersetzt: diese Datei wird nach %2 geschrieben.</translation>
    </message>
    <message>
        <source>The new name must be a file name in the folder of %1, without a path.</source>
        <translation>Der neue Name muss ein Dateiname im Ordner von %1 sein, ohne Pfad.</translation>
    </message>
    <message>
        <source>Adding password to manager</source>
        <translation>Passwort wird dem Manager hinzugefügt</translation>
    </message>
    <message>
        <source>the password store could not be written (%1)</source>
        <translation>der Passwortspeicher konnte nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>The passwords of these files were not remembered: %1.</source>
        <translation>Die Passwörter dieser Dateien wurden nicht gespeichert: %1.</translation>
    </message>
    <message numerus="yes">
        <source>(and %n more)</source>
        <translation>
            <numerusform>(und %n weitere)</numerusform>
            <numerusform>(und %n weitere)</numerusform>
        </translation>
    </message>
    <message>
        <source>Making the key of the sealed files...</source>
        <translation>Der Schlüssel der versiegelten Dateien wird erzeugt...</translation>
    </message>
    <message>
        <source>The key of these sealed files was not remembered: %1.</source>
        <translation>Der Schlüssel dieser versiegelten Dateien wurde nicht gespeichert: %1.</translation>
    </message>
</context>
<context>
    <name>BatchDialogs</name>
    <message>
        <source>Setup to Convert To Krn Format</source>
        <translation>Einrichtung der Umwandlung ins Krn-Format</translation>
    </message>
    <message>
        <source>Batch Convert Files From Krn</source>
        <translation>Stapelumwandlung von Dateien aus Krn</translation>
    </message>
    <message>
        <source>Choose a Destination Folder for the Converted Images</source>
        <translation>Wählen Sie einen Zielordner für die umgewandelten Bilder</translation>
    </message>
    <message>
        <source>You must enter a password for these files</source>
        <translation>Sie müssen ein Passwort für diese Dateien eingeben</translation>
    </message>
    <message>
        <source>The two passwords do not match. Type the same password in both boxes</source>
        <translation>Die beiden Passwörter stimmen nicht überein. Geben Sie in beide Felder dasselbe Passwort ein</translation>
    </message>
    <message>
        <source>You must enter an output folder for these files</source>
        <translation>Sie müssen einen Ausgabeordner für diese Dateien eingeben</translation>
    </message>
    <message>
        <source>The output folder %1 does not exist</source>
        <translation>Der Ausgabeordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ask for the password of a file whose password does not fit; when off, such a file is reported like any file that cannot be read</source>
        <translation>Nach dem Passwort einer Datei fragen, deren Passwort nicht passt; ausgeschaltet wird eine solche Datei wie jede Datei gemeldet, die nicht gelesen werden kann</translation>
    </message>
    <message>
        <source>&lt;&lt;   &amp;Add Files to Batch List ...</source>
        <translation>&lt;&lt;   Dateien zur Stapelliste &amp;hinzufügen ...</translation>
    </message>
    <message>
        <source>&gt;&gt;   &amp;Remove Selected Files from List</source>
        <translation>&gt;&gt;   Ausgewählte Dateien aus der Liste &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>F&amp;iles to be Converted</source>
        <translation>&amp;Umzuwandelnde Dateien</translation>
    </message>
    <message>
        <source>Output &amp;Folder</source>
        <translation>Ausgabe&amp;ordner</translation>
    </message>
    <message>
        <source>Add to Active Password &amp;Manager</source>
        <translation>Zum aktiven Passwort-&amp;Manager hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Password for all Files in Batch</source>
        <translation>&amp;Passwort für alle Dateien des Stapels</translation>
    </message>
    <message>
        <source>C&amp;onfirm Password</source>
        <translation>Passwort &amp;bestätigen</translation>
    </message>
    <message>
        <source>Use Active Password &amp;Manager</source>
        <translation>Aktiven Passwort-&amp;Manager verwenden</translation>
    </message>
    <message>
        <source>Pr&amp;ompt for Passwords</source>
        <translation>Nach Passwörtern &amp;fragen</translation>
    </message>
    <message>
        <source>Second-chance &amp;Password to Use for Files not Found in the Active Password Manager</source>
        <translation>Ersatz&amp;passwort für Dateien, die der aktive Passwort-Manager nicht kennt</translation>
    </message>
    <message>
        <source>Output Forma&amp;t</source>
        <translation>Ausgabefo&amp;rmat</translation>
    </message>
    <message>
        <source>%1 is a KRN or sealed file: such files are converted into sealed files only</source>
        <translation>%1 ist eine KRN- oder versiegelte Datei: solche Dateien werden nur in versiegelte Dateien umgewandelt</translation>
    </message>
    <message>
        <source>Write &amp;sealed files (.krs) instead</source>
        <translation>Stattdessen &amp;versiegelte Dateien (.krs) schreiben</translation>
    </message>
    <message>
        <source>Seal each file as it is (KRN files as a lossless PNG of their pixels), with a key that resists guessing; KRN and sealed files may then be added too</source>
        <translation>Jede Datei so versiegeln, wie sie ist (KRN-Dateien als verlustfreies PNG ihrer Pixel), mit einem Schlüssel, der dem Erraten widersteht; dann können auch KRN- und versiegelte Dateien hinzugefügt werden</translation>
    </message>
</context>
<context>
    <name>BusyDialog</name>
    <message>
        <source>Korrin is Busy...</source>
        <translation>Korrin ist beschäftigt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ColourPicker</name>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Braun</translation>
    </message>
    <message>
        <source>Dark Olive</source>
        <translation>Dunkles Oliv</translation>
    </message>
    <message>
        <source>Dark Green</source>
        <translation>Dunkelgrün</translation>
    </message>
    <message>
        <source>Dark Teal</source>
        <translation>Dunkles Blaugrün</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message>
        <source>Dark Grey</source>
        <translation>Dunkelgrau</translation>
    </message>
    <message>
        <source>Dark Red</source>
        <translation>Dunkelrot</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Dark Yellow</source>
        <translation>Dunkelgelb</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Blue Grey</source>
        <translation>Blaugrau</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Light Orange</source>
        <translation>Hellorange</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Limette</translation>
    </message>
    <message>
        <source>Sea Green</source>
        <translation>Meergrün</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Aquamarin</translation>
    </message>
    <message>
        <source>Light Blue</source>
        <translation>Hellblau</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Light Grey</source>
        <translation>Hellgrau</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Bright Green</source>
        <translation>Leuchtgrün</translation>
    </message>
    <message>
        <source>Turquoise</source>
        <translation>Türkis</translation>
    </message>
    <message>
        <source>Sky Blue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>Plum</source>
        <translation>Pflaume</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Rose</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Tan</source>
        <translation>Hellbraun</translation>
    </message>
    <message>
        <source>Light Yellow</source>
        <translation>Hellgelb</translation>
    </message>
    <message>
        <source>Light Green</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Light Turquoise</source>
        <translation>Helltürkis</translation>
    </message>
    <message>
        <source>Pale Blue</source>
        <translation>Blassblau</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavendel</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>Weitere...</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>the dynamic data exchange switch has no meaning on this system and is ignored</source>
        <translation>der Schalter für den dynamischen Datenaustausch hat auf diesem System keine Bedeutung und wird übergangen</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option '%1'</translation>
    </message>
    <message>
        <source>/pt needs a file and a printer name</source>
        <translation>/pt braucht eine Datei und einen Druckernamen</translation>
    </message>
    <message>
        <source>only one file is opened at a time; ignoring the rest</source>
        <translation>es wird nur eine Datei auf einmal geöffnet; die übrigen werden übergangen</translation>
    </message>
    <message>
        <source>--print needs a file</source>
        <translation>--print braucht eine Datei</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION] [FILE]
Shows an image file (BMP, GIF, JPEG, PCX, PNG, TGA, TIFF, WMF, WebP, HEIF,
AVIF or JPEG XL) or a protected KRN file.

  --print FILE, /p FILE   print FILE on the default printer, then quit
  /pt FILE PRINTER        print FILE on PRINTER, then quit
  --unregister            remove the .krn file type registration, then quit
  --help                  show this help and quit
  --version               show the version and quit
</source>
        <translation>Aufruf: %1 [OPTION] [DATEI]
Zeigt eine Bilddatei (BMP, GIF, JPEG, PCX, PNG, TGA, TIFF, WMF, WebP, HEIF,
AVIF oder JPEG XL) oder eine geschützte KRN-Datei.

  --print DATEI, /p DATEI  DATEI auf dem Standarddrucker drucken, dann beenden
  /pt DATEI DRUCKER        DATEI auf DRUCKER drucken, dann beenden
  --unregister             die Anmeldung des Dateityps .krn entfernen, dann beenden
  --help                   diese Hilfe zeigen und beenden
  --version                die Version zeigen und beenden
</translation>
    </message>
    <message>
        <source>Try &apos;korrin --help&apos; for more information.
</source>
        <translation>Mehr Hinweise gibt 'korrin --help'.
</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Create a new document
New</source>
        <translation>Ein neues Dokument anlegen
Neu</translation>
    </message>
    <message>
        <source>&amp;Open...	Ctrl+O</source>
        <translation>Ö&amp;ffnen...	Strg+O</translation>
    </message>
    <message>
        <source>Open an existing image file
Open</source>
        <translation>Eine vorhandene Bilddatei öffnen
Öffnen</translation>
    </message>
    <message>
        <source>Close the current image
Close</source>
        <translation>Das aktuelle Bild schließen
Schließen</translation>
    </message>
    <message>
        <source>&amp;Save	Ctrl+S</source>
        <translation>&amp;Speichern	Strg+S</translation>
    </message>
    <message>
        <source>Save the current imaget
Save</source>
        <translation>Das aktuelle Bild speichern
Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter...</translation>
    </message>
    <message>
        <source>Save the current image with a new name
Save As</source>
        <translation>Das aktuelle Bild unter einem neuen Namen speichern
Speichern unter</translation>
    </message>
    <message>
        <source>Sav&amp;e As Krn...</source>
        <translation>Als &amp;Krn speichern...</translation>
    </message>
    <message>
        <source>Save current image in Korrin (KRN) format
Save as KRN</source>
        <translation>Das aktuelle Bild im Korrin-Format (KRN) speichern
Als KRN speichern</translation>
    </message>
    <message>
        <source>Batch Convert &amp;to Krn...</source>
        <translation>Stapelumwandlung &amp;nach Krn...</translation>
    </message>
    <message>
        <source>Convert multiple files to KRN format
Batch Convert to KRN</source>
        <translation>Mehrere Dateien ins KRN-Format umwandeln
Stapelumwandlung nach KRN</translation>
    </message>
    <message>
        <source>Batch Convert &amp;from Krn...</source>
        <translation>Stapelumwandlung &amp;aus Krn...</translation>
    </message>
    <message>
        <source>Convert KRN files to other formats
Batch Convert from KRN</source>
        <translation>KRN-Dateien in andere Formate umwandeln
Stapelumwandlung aus KRN</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>&amp;Drucken...	Strg+P</translation>
    </message>
    <message>
        <source>Print the current image
Print</source>
        <translation>Das aktuelle Bild drucken
Drucken</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Display full pages
Print Preview</source>
        <translation>Ganze Seiten anzeigen
Druckvorschau</translation>
    </message>
    <message>
        <source>P&amp;rint Setup...</source>
        <translation>Drucker&amp;einrichtung...</translation>
    </message>
    <message>
        <source>Change the printer and printing options
Print Setup</source>
        <translation>Den Drucker und die Druckoptionen ändern
Druckereinrichtung</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation>Das Programm beenden; fragt, ob Dokumente gespeichert werden sollen
Beenden</translation>
    </message>
    <message>
        <source>&amp;Disable</source>
        <translation>&amp;Ausschalten</translation>
    </message>
    <message>
        <source>Disable the password manager.
Disable Pwd Manager</source>
        <translation>Den Passwort-Manager ausschalten.
Passwort-Manager ausschalten</translation>
    </message>
    <message>
        <source>&amp;Enable</source>
        <translation>&amp;Einschalten</translation>
    </message>
    <message>
        <source>Enable the password manager
Enable Pwd Manager</source>
        <translation>Den Passwort-Manager einschalten
Passwort-Manager einschalten</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>Configure slide show options
Slide Show Options</source>
        <translation>Die Optionen der Diaschau einstellen
Optionen der Diaschau</translation>
    </message>
    <message>
        <source>Set Source &amp;Folder...</source>
        <translation>&amp;Quellordner festlegen...</translation>
    </message>
    <message>
        <source>Specify the image source folder for the slide show
Set Slide Show Files</source>
        <translation>Den Ordner der Bilder für die Diaschau festlegen
Dateien der Diaschau festlegen</translation>
    </message>
    <message>
        <source>&amp;Begin</source>
        <translation>&amp;Beginnen</translation>
    </message>
    <message>
        <source>Start slide show
Start Slide Show</source>
        <translation>Die Diaschau beginnen
Diaschau beginnen</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Stop slide show
Stop Slide Show</source>
        <translation>Die Diaschau anhalten
Diaschau anhalten</translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation>Die Werkzeugleiste zeigen oder ausblenden
Werkzeugleiste ein/aus</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>&amp;Statusleiste</translation>
    </message>
    <message>
        <source>Show or hide the status bar
Toggle StatusBar</source>
        <translation>Die Statusleiste zeigen oder ausblenden
Statusleiste ein/aus</translation>
    </message>
    <message>
        <source>F&amp;ull Screen	F11</source>
        <translation>&amp;Vollbild	F11</translation>
    </message>
    <message>
        <source>Show the image on the whole screen; Esc ends it
Full Screen</source>
        <translation>Das Bild auf dem ganzen Bildschirm zeigen; Esc beendet es
Vollbild</translation>
    </message>
    <message>
        <source>&amp;Fit to Window	Ctrl+0</source>
        <translation>An &amp;Fenster anpassen	Strg+0</translation>
    </message>
    <message>
        <source>Shrink large images to fit the window
Fit to Window</source>
        <translation>Große Bilder auf die Fenstergröße verkleinern
An Fenster anpassen</translation>
    </message>
    <message>
        <source>&amp;Actual Size	Ctrl+1</source>
        <translation>&amp;Originalgröße	Strg+1</translation>
    </message>
    <message>
        <source>Show the image at its own size
Actual Size</source>
        <translation>Das Bild in seiner eigenen Größe zeigen
Originalgröße</translation>
    </message>
    <message>
        <source>Zoom &amp;In	Ctrl++</source>
        <translation>Ver&amp;größern	Strg++</translation>
    </message>
    <message>
        <source>Enlarge the image
Zoom In</source>
        <translation>Das Bild vergrößern
Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out	Ctrl+-</source>
        <translation>Ver&amp;kleinern	Strg+-</translation>
    </message>
    <message>
        <source>Reduce the image
Zoom Out</source>
        <translation>Das Bild verkleinern
Verkleinern</translation>
    </message>
    <message>
        <source>&amp;Next Image	Page Down</source>
        <translation>&amp;Nächstes Bild	Bild ab</translation>
    </message>
    <message>
        <source>Show the next image of the folder
Next Image</source>
        <translation>Das nächste Bild des Ordners zeigen
Nächstes Bild</translation>
    </message>
    <message>
        <source>&amp;Previous Image	Page Up</source>
        <translation>&amp;Vorheriges Bild	Bild auf</translation>
    </message>
    <message>
        <source>Show the previous image of the folder
Previous Image</source>
        <translation>Das vorherige Bild des Ordners zeigen
Vorheriges Bild</translation>
    </message>
    <message>
        <source>Fi&amp;rst Image	Home</source>
        <translation>&amp;Erstes Bild	Pos1</translation>
    </message>
    <message>
        <source>Show the first image of the folder
First Image</source>
        <translation>Das erste Bild des Ordners zeigen
Erstes Bild</translation>
    </message>
    <message>
        <source>&amp;Last Image	End</source>
        <translation>&amp;Letztes Bild	Ende</translation>
    </message>
    <message>
        <source>Show the last image of the folder
Last Image</source>
        <translation>Das letzte Bild des Ordners zeigen
Letztes Bild</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>View and edit program settings
Preferences</source>
        <translation>Die Einstellungen des Programms ansehen und ändern
Einstellungen</translation>
    </message>
    <message>
        <source>&amp;About Korrin...</source>
        <translation>Ü&amp;ber Korrin...</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright
About</source>
        <translation>Informationen zum Programm, Versionsnummer und Urheberrecht anzeigen
Über</translation>
    </message>
    <message>
        <source>Cut the selection and put it on the Clipboard
Cut</source>
        <translation>Die Auswahl ausschneiden und in die Zwischenablage legen
Ausschneiden</translation>
    </message>
    <message>
        <source>Undo the last action
Undo</source>
        <translation>Die letzte Aktion rückgängig machen
Rückgängig</translation>
    </message>
    <message>
        <source>Switch to the next window pane
Next Pane</source>
        <translation>Zum nächsten Fensterbereich wechseln
Nächster Bereich</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane
Previous Pane</source>
        <translation>Zum vorherigen Fensterbereich zurückwechseln
Vorheriger Bereich</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Password Manager</source>
        <translation>&amp;Passwort-Manager</translation>
    </message>
    <message>
        <source>&amp;Slide Show</source>
        <translation>Dia&amp;schau</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Close Image	Ctrl+W</source>
        <translation>Bild &amp;schließen	Strg+W</translation>
    </message>
    <message>
        <source>Re&amp;name...	F2</source>
        <translation>&amp;Umbenennen...	F2</translation>
    </message>
    <message>
        <source>Give the image&apos;s file another name
Rename</source>
        <translation>Der Datei des Bildes einen anderen Namen geben
Umbenennen</translation>
    </message>
    <message>
        <source>Cop&amp;y To...</source>
        <translation>&amp;Kopieren nach...</translation>
    </message>
    <message>
        <source>Copy the image&apos;s file to another folder
Copy To</source>
        <translation>Die Datei des Bildes in einen anderen Ordner kopieren
Kopieren nach</translation>
    </message>
    <message>
        <source>&amp;Move To...</source>
        <translation>&amp;Verschieben nach...</translation>
    </message>
    <message>
        <source>Move the image&apos;s file to another folder
Move To</source>
        <translation>Die Datei des Bildes in einen anderen Ordner verschieben
Verschieben nach</translation>
    </message>
    <message>
        <source>&amp;Delete	Del</source>
        <translation>&amp;Löschen	Entf</translation>
    </message>
    <message>
        <source>Move the image&apos;s file to the trash
Delete</source>
        <translation>Die Datei des Bildes in den Papierkorb verschieben
Löschen</translation>
    </message>
    <message>
        <source>Open Containing Fol&amp;der</source>
        <translation>Enthaltenden &amp;Ordner öffnen</translation>
    </message>
    <message>
        <source>Show the folder of the image&apos;s file in the file manager
Open Folder</source>
        <translation>Den Ordner der Datei des Bildes in der Dateiverwaltung zeigen
Ordner öffnen</translation>
    </message>
    <message>
        <source>Ask &amp;Before Deleting</source>
        <translation>Vor dem Löschen &amp;fragen</translation>
    </message>
    <message>
        <source>Ask before a file is moved to the trash
Ask Before Deleting</source>
        <translation>Fragen, bevor eine Datei in den Papierkorb verschoben wird
Vor dem Löschen fragen</translation>
    </message>
    <message>
        <source>&amp;Pause	Space</source>
        <translation>&amp;Pause	Leertaste</translation>
    </message>
    <message>
        <source>Hold the slide show on this image, or go on
Pause Slide Show</source>
        <translation>Die Diaschau bei diesem Bild halten oder fortsetzen
Diaschau pausieren</translation>
    </message>
    <message>
        <source>S&amp;huffle</source>
        <translation>&amp;Zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>Show the images of the next slide shows in a random order
Shuffle</source>
        <translation>Die Bilder der nächsten Diaschauen in zufälliger Reihenfolge zeigen
Zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>&amp;Wheel Steps Through Images</source>
        <translation>Maus&amp;rad blättert durch die Bilder</translation>
    </message>
    <message>
        <source>The mouse wheel shows the next or previous image while the image fits
Wheel Steps</source>
        <translation>Das Mausrad zeigt das nächste oder vorherige Bild, solange das Bild ins Fenster passt
Mausrad blättert</translation>
    </message>
    <message>
        <source>&amp;Centre Small Images</source>
        <translation>Kleine Bilder &amp;zentrieren</translation>
    </message>
    <message>
        <source>Show images smaller than the window in its middle
Centre Small Images</source>
        <translation>Bilder, die kleiner als das Fenster sind, in seiner Mitte zeigen
Kleine Bilder zentrieren</translation>
    </message>
    <message>
        <source>&amp;Copy Image	Ctrl+C</source>
        <translation>Bild &amp;kopieren	Strg+C</translation>
    </message>
    <message>
        <source>Copy the image and put it on the Clipboard
Copy</source>
        <translation>Das Bild in die Zwischenablage kopieren
Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste as New Image	Ctrl+V</source>
        <translation>Als neues Bild &amp;einfügen	Strg+V</translation>
    </message>
    <message>
        <source>Show the picture on the Clipboard as a new image
Paste</source>
        <translation>Das Bild der Zwischenablage als neues Bild zeigen
Einfügen</translation>
    </message>
    <message>
        <source>Rotate &amp;Left	Ctrl+L</source>
        <translation>Nach &amp;links drehen	Strg+L</translation>
    </message>
    <message>
        <source>Turn the image a quarter turn to the left
Rotate Left</source>
        <translation>Das Bild eine Vierteldrehung nach links drehen
Nach links drehen</translation>
    </message>
    <message>
        <source>Rotate &amp;Right	Ctrl+R</source>
        <translation>Nach &amp;rechts drehen	Strg+R</translation>
    </message>
    <message>
        <source>Turn the image a quarter turn to the right
Rotate Right</source>
        <translation>Das Bild eine Vierteldrehung nach rechts drehen
Nach rechts drehen</translation>
    </message>
    <message>
        <source>Rotate &amp;Half a Turn</source>
        <translation>&amp;Halbe Drehung</translation>
    </message>
    <message>
        <source>Turn the image upside down
Rotate 180 Degrees</source>
        <translation>Das Bild auf den Kopf stellen
Um 180 Grad drehen</translation>
    </message>
    <message>
        <source>&amp;Mirror	Ctrl+M</source>
        <translation>&amp;Spiegeln	Strg+M</translation>
    </message>
    <message>
        <source>Mirror the image left to right
Mirror</source>
        <translation>Das Bild von links nach rechts spiegeln
Spiegeln</translation>
    </message>
    <message>
        <source>Show the commands for the picture
Context Menu</source>
        <translation>Die Befehle für das Bild zeigen
Kontextmenü</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts	F1</source>
        <translation>&amp;Tastenkürzel	F1</translation>
    </message>
    <message>
        <source>List the keys of the commands
Keyboard Shortcuts</source>
        <translation>Die Tasten der Befehle auflisten
Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>&amp;Bild</translation>
    </message>
    <message>
        <source>Sort by &amp;Name</source>
        <translation>Nach &amp;Namen sortieren</translation>
    </message>
    <message>
        <source>Step through the folder by name, numbers in order
Sort by Name</source>
        <translation>Den Ordner nach Namen durchblättern, Zahlen in ihrer Reihenfolge
Nach Namen sortieren</translation>
    </message>
    <message>
        <source>Sort by &amp;Date</source>
        <translation>Nach &amp;Datum sortieren</translation>
    </message>
    <message>
        <source>Step through the folder from the oldest file to the newest
Sort by Date</source>
        <translation>Den Ordner von der ältesten zur neuesten Datei durchblättern
Nach Datum sortieren</translation>
    </message>
    <message>
        <source>Sort by Si&amp;ze</source>
        <translation>Nach &amp;Größe sortieren</translation>
    </message>
    <message>
        <source>Step through the folder from the smallest file to the largest
Sort by Size</source>
        <translation>Den Ordner von der kleinsten zur größten Datei durchblättern
Nach Größe sortieren</translation>
    </message>
    <message>
        <source>I&amp;mage Information	Ctrl+I</source>
        <translation>Bild&amp;informationen	Strg+I</translation>
    </message>
    <message>
        <source>Show or hide the size, file, colour profile and camera of the image
Image Information</source>
        <translation>Größe, Datei, Farbprofil und Kamera des Bildes zeigen oder ausblenden
Bildinformationen</translation>
    </message>
    <message>
        <source>Open Files in One &amp;Window</source>
        <translation>Dateien &amp;in einem Fenster öffnen</translation>
    </message>
    <message>
        <source>Starting Korrin with a file again opens it in this window
One Window</source>
        <translation>Ein weiterer Start von Korrin mit einer Datei öffnet sie in diesem Fenster
Ein Fenster</translation>
    </message>
    <message>
        <source>T&amp;humbnail Strip</source>
        <translation>&amp;Miniaturleiste</translation>
    </message>
    <message>
        <source>Show or hide the pictures of the folder along the bottom of the window
Thumbnail Strip</source>
        <translation>Die Bilder des Ordners am unteren Fensterrand zeigen oder verbergen
Miniaturleiste</translation>
    </message>
</context>
<context>
    <name>DesktopEntry</name>
    <message>
        <source>Korrin File</source>
        <translation>Korrin-Datei</translation>
    </message>
    <message>
        <source>Print with %1</source>
        <translation>Mit %1 drucken</translation>
    </message>
    <message>
        <source>Image Viewer</source>
        <translation>Bildbetrachter</translation>
    </message>
    <message>
        <source>View images and keep them private</source>
        <translation>Bilder ansehen und privat halten</translation>
    </message>
    <message>
        <source>Korrin sealed file</source>
        <translation>Versiegelte Korrin-Datei</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Looking for password...</source>
        <translation>Passwort wird gesucht...</translation>
    </message>
    <message>
        <source>Reading image : </source>
        <translation>Bild wird gelesen: </translation>
    </message>
    <message>
        <source>Formatting for display</source>
        <translation>Aufbereitung für die Anzeige</translation>
    </message>
    <message>
        <source>Adding password to manager...</source>
        <translation>Passwort wird dem Manager hinzugefügt...</translation>
    </message>
    <message>
        <source>Adding password to manager</source>
        <translation>Passwort wird dem Manager hinzugefügt</translation>
    </message>
    <message>
        <source>Saving image</source>
        <translation>Bild wird gespeichert</translation>
    </message>
    <message>
        <source>Created by %1, using %2</source>
        <translation>Erstellt von %1 mit %2</translation>
    </message>
    <message>
        <source>Scanning for image files...</source>
        <translation>Bilddateien werden gesucht...</translation>
    </message>
    <message>
        <source>Scanning for %1 files... Found : %2</source>
        <translation>%1-Dateien werden gesucht... Gefunden: %2</translation>
    </message>
    <message>
        <source>Invalid Image : </source>
        <translation>Ungültiges Bild: </translation>
    </message>
    <message>
        <source>Stopping</source>
        <translation>Wird angehalten</translation>
    </message>
    <message>
        <source>Choose a source folder for the slide show images</source>
        <translation>Wählen Sie einen Quellordner für die Bilder der Diaschau</translation>
    </message>
    <message>
        <source>Sealed: %1</source>
        <translation>Versiegelt: %1</translation>
    </message>
    <message>
        <source>Sealed: %1, by %2</source>
        <translation>Versiegelt: %1, von %2</translation>
    </message>
    <message>
        <source>Save keeps the turned image</source>
        <translation>Speichern behält das gedrehte Bild</translation>
    </message>
    <message>
        <source>The image is on the Clipboard</source>
        <translation>Das Bild ist in der Zwischenablage</translation>
    </message>
    <message>
        <source>Move %1 to the trash?</source>
        <translation>%1 in den Papierkorb verschieben?</translation>
    </message>
    <message>
        <source>Move the file to this folder</source>
        <translation>Die Datei in diesen Ordner verschieben</translation>
    </message>
    <message>
        <source>Copy the file to this folder</source>
        <translation>Die Datei in diesen Ordner kopieren</translation>
    </message>
    <message>
        <source>No file manager could show %1.</source>
        <translation>Kein Dateimanager konnte %1 zeigen.</translation>
    </message>
    <message>
        <source>Paused; Space goes on</source>
        <translation>Angehalten; Leertaste setzt fort</translation>
    </message>
    <message>
        <source>The password of %1 was not remembered: the password store could not be written (%2).</source>
        <translation>Das Passwort von %1 wurde nicht gespeichert: der Passwortspeicher konnte nicht geschrieben werden (%2).</translation>
    </message>
    <message>
        <source>There is no picture on the Clipboard.</source>
        <translation>In der Zwischenablage ist kein Bild.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash: %2</source>
        <translation>%1 konnte nicht in den Papierkorb verschoben werden: %2</translation>
    </message>
    <message>
        <source>%1 is in the trash</source>
        <translation>%1 ist im Papierkorb</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>&amp;New name of %1:</source>
        <translation>&amp;Neuer Name für %1:</translation>
    </message>
    <message>
        <source>A name may not hold &quot;/&quot;.</source>
        <translation>Ein Name darf kein "/" enthalten.</translation>
    </message>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 gibt es schon.</translation>
    </message>
    <message>
        <source>%1 could not be renamed: %2</source>
        <translation>%1 konnte nicht umbenannt werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be moved to %2: %3</source>
        <translation>%1 konnte nicht nach %2 verschoben werden: %3</translation>
    </message>
    <message>
        <source>%1 could not be copied to %2: %3</source>
        <translation>%1 konnte nicht nach %2 kopiert werden: %3</translation>
    </message>
    <message>
        <source>%1 is in %2</source>
        <translation>%1 ist in %2</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genug Speicher.</translation>
    </message>
    <message>
        <source>No images are selected for the slide show</source>
        <translation>Für die Diaschau sind keine Bilder ausgewählt</translation>
    </message>
    <message>
        <source>Invalid Image : %1 (%2)</source>
        <translation>Ungültiges Bild: %1 (%2)</translation>
    </message>
    <message>
        <source>The key of %1 was not remembered: %2.</source>
        <translation>Der Schlüssel von %1 wurde nicht gespeichert: %2.</translation>
    </message>
    <message>
        <source>it holds %1, not a picture</source>
        <translation>sie enthält %1, kein Bild</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>KRN Files (krn)</source>
        <translation>KRN-Dateien (krn)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Add Files to Conversion List</source>
        <translation>Dateien zur Umwandlungsliste hinzufügen</translation>
    </message>
    <message>
        <source>Load image file</source>
        <translation>Bilddatei laden</translation>
    </message>
    <message>
        <source>Save current image to this file</source>
        <translation>Aktuelles Bild in diese Datei speichern</translation>
    </message>
    <message>
        <source>Save the image as a Korrin file</source>
        <translation>Das Bild als Korrin-Datei speichern</translation>
    </message>
    <message>
        <source>Korrin Sealed Files (krs)</source>
        <translation>Versiegelte Korrin-Dateien (krs)</translation>
    </message>
</context>
<context>
    <name>FormatList</name>
    <message>
        <source>Set All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle abwählen</translation>
    </message>
</context>
<context>
    <name>ImageDetails</name>
    <message>
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Protection</source>
        <translation>Schutz</translation>
    </message>
    <message>
        <source>KRN file, enciphered with its password</source>
        <translation>KRN-Datei, mit ihrem Passwort verschlüsselt</translation>
    </message>
    <message>
        <source>Written by</source>
        <translation>Geschrieben von</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Written on</source>
        <translation>Geschrieben am</translation>
    </message>
    <message>
        <source>Sealed file, version %1</source>
        <translation>Versiegelte Datei, Version %1</translation>
    </message>
    <message>
        <source>Key derivation</source>
        <translation>Schlüsselableitung</translation>
    </message>
    <message>
        <source>1 pass</source>
        <translation>1 Durchgang</translation>
    </message>
    <message>
        <source>%1 passes</source>
        <translation>%1 Durchgänge</translation>
    </message>
    <message>
        <source>Cipher</source>
        <translation>Verschlüsselung</translation>
    </message>
    <message>
        <source>chunks of %1</source>
        <translation>Blöcke zu %1</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 pixels</source>
        <translation>%1 Pixel</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>none (sRGB)</source>
        <translation>keines (sRGB)</translation>
    </message>
    <message>
        <source>embedded, without a name</source>
        <translation>eingebettet, ohne Namen</translation>
    </message>
    <message>
        <source>Colour profile</source>
        <translation>Farbprofil</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Lens</source>
        <translation>Objektiv</translation>
    </message>
    <message>
        <source>Taken</source>
        <translation>Aufgenommen</translation>
    </message>
    <message>
        <source>Image Information</source>
        <translation>Bildinformationen</translation>
    </message>
    <message>
        <source>No image</source>
        <translation>Kein Bild</translation>
    </message>
</context>
<context>
    <name>ImageError</name>
    <message>
        <source>
Error : </source>
        <translation>
Fehler: </translation>
    </message>
    <message>
        <source>
Press OK To continue</source>
        <translation>
Drücken Sie OK, um fortzufahren</translation>
    </message>
    <message>
        <source>&lt;none&gt;</source>
        <translation>&lt;keiner&gt;</translation>
    </message>
    <message>
        <source>There is not enough memory to complete the requested operation.</source>
        <translation>Es ist nicht genug Speicher frei, um den Vorgang abzuschließen.</translation>
    </message>
    <message>
        <source>Unable to open file</source>
        <translation>Die Datei kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Unable to read file</source>
        <translation>Die Datei kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Unable to write file</source>
        <translation>Die Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Parameter error</source>
        <translation>Parameterfehler</translation>
    </message>
    <message>
        <source>Invalid BMP file</source>
        <translation>Ungültige BMP-Datei</translation>
    </message>
    <message>
        <source>RLE BMP files are not supported</source>
        <translation>RLE-komprimierte BMP-Dateien werden nicht unterstützt</translation>
    </message>
    <message>
        <source>Invalid GIF file</source>
        <translation>Ungültige GIF-Datei</translation>
    </message>
    <message>
        <source>Invalid JPG file</source>
        <translation>Ungültige JPG-Datei</translation>
    </message>
    <message>
        <source>Device context</source>
        <translation>Gerätekontext</translation>
    </message>
    <message>
        <source>GetDIBits failed</source>
        <translation>GetDIBits ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Resource not found</source>
        <translation>Ressource nicht gefunden</translation>
    </message>
    <message>
        <source>Operation cancelled by user</source>
        <translation>Vorgang vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Invalid PNG file</source>
        <translation>Ungültige PNG-Datei</translation>
    </message>
    <message>
        <source>Internal PNG creation error - possibly bad params</source>
        <translation>Interner Fehler beim Erzeugen der PNG-Datei - vielleicht falsche Parameter</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Interner Fehler</translation>
    </message>
    <message>
        <source>Unable to create font.</source>
        <translation>Die Schrift kann nicht erzeugt werden.</translation>
    </message>
    <message>
        <source>Invalid TIFF file</source>
        <translation>Ungültige TIFF-Datei</translation>
    </message>
    <message>
        <source>Invalid PCX file</source>
        <translation>Ungültige PCX-Datei</translation>
    </message>
    <message>
        <source>Invalid TGA file</source>
        <translation>Ungültige TGA-Datei</translation>
    </message>
    <message>
        <source>There was an error reading the file : version info.
Double-check your password.</source>
        <translation>Beim Lesen der Datei trat ein Fehler auf: Versionsangabe.
Prüfen Sie Ihr Passwort.</translation>
    </message>
    <message>
        <source>Invalid Korrin File</source>
        <translation>Ungültige Korrin-Datei</translation>
    </message>
    <message>
        <source>There was an error while compressing the image data.</source>
        <translation>Beim Komprimieren der Bilddaten trat ein Fehler auf.</translation>
    </message>
    <message>
        <source>There was an error while decompressing the image data.</source>
        <translation>Beim Entpacken der Bilddaten trat ein Fehler auf.</translation>
    </message>
    <message>
        <source>The file is a symbolic link of another user or in a shared folder; it is not written through</source>
        <translation>Die Datei ist ein symbolischer Link eines anderen Benutzers oder liegt in einem gemeinsamen Ordner; durch ihn wird nicht geschrieben</translation>
    </message>
    <message>
        <source>The image has more pixels than the pixel limit allows</source>
        <translation>Das Bild hat mehr Pixel, als die Pixelgrenze erlaubt</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The file was replaced by another program while it was being saved; nothing was written over it.</source>
        <translation>Die Datei wurde von einem anderen Programm ersetzt, während sie gespeichert wurde; nichts wurde überschrieben.</translation>
    </message>
    <message>
        <source>Invalid WebP file</source>
        <translation>Ungültige WebP-Datei</translation>
    </message>
    <message>
        <source>Invalid HEIF file</source>
        <translation>Ungültige HEIF-Datei</translation>
    </message>
    <message>
        <source>Invalid AVIF file</source>
        <translation>Ungültige AVIF-Datei</translation>
    </message>
    <message>
        <source>Invalid JPEG XL file</source>
        <translation>Ungültige JPEG-XL-Datei</translation>
    </message>
    <message>
        <source>The file uses a compression or feature that this version cannot decode</source>
        <translation>Die Datei verwendet eine Kompression oder Eigenschaft, die diese Version nicht dekodieren kann</translation>
    </message>
    <message>
        <source>Not an image of a type that can be read</source>
        <translation>Kein Bild eines Typs, der gelesen werden kann</translation>
    </message>
    <message>
        <source>A WebP file holds at most 16383 x 16383 pixels</source>
        <translation>Eine WebP-Datei fasst höchstens 16383 x 16383 Pixel</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>ImageTypes</name>
    <message>
        <source>Korrin Files (*.KRN)</source>
        <translation>Korrin-Dateien (*.KRN)</translation>
    </message>
    <message>
        <source>Windows BMP Files (*.BMP)</source>
        <translation>Windows-BMP-Dateien (*.BMP)</translation>
    </message>
    <message>
        <source>JPEG Files (*.JPG)</source>
        <translation>JPEG-Dateien (*.JPG)</translation>
    </message>
    <message>
        <source>ZSoft PCX Files (*.PCX)</source>
        <translation>ZSoft-PCX-Dateien (*.PCX)</translation>
    </message>
    <message>
        <source>PNG Files (*.PNG)</source>
        <translation>PNG-Dateien (*.PNG)</translation>
    </message>
    <message>
        <source>Targa TGA Files (*.TGA)</source>
        <translation>Targa-TGA-Dateien (*.TGA)</translation>
    </message>
    <message>
        <source>TIFF Files (*.TIF)</source>
        <translation>TIFF-Dateien (*.TIF)</translation>
    </message>
    <message>
        <source>GIF Files (*.GIF)</source>
        <translation>GIF-Dateien (*.GIF)</translation>
    </message>
    <message>
        <source>Placeable Metafiles (*.WMF)</source>
        <translation>Platzierbare Metadateien (*.WMF)</translation>
    </message>
    <message>
        <source>WebP Files (*.WEBP)</source>
        <translation>WebP-Dateien (*.WEBP)</translation>
    </message>
    <message>
        <source>HEIF Files (*.HEIC)</source>
        <translation>HEIF-Dateien (*.HEIC)</translation>
    </message>
    <message>
        <source>AVIF Files (*.AVIF)</source>
        <translation>AVIF-Dateien (*.AVIF)</translation>
    </message>
    <message>
        <source>JPEG XL Files (*.JXL)</source>
        <translation>JPEG-XL-Dateien (*.JXL)</translation>
    </message>
    <message>
        <source>Korrin Sealed Files (*.KRS)</source>
        <translation>Versiegelte Korrin-Dateien (*.KRS)</translation>
    </message>
    <message>
        <source>Image Files (%1)</source>
        <translation>Bilddateien (%1)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>KrnReadProblem</name>
    <message>
        <source>The password does not fit this file.</source>
        <translation>Das Passwort passt nicht zu dieser Datei.</translation>
    </message>
    <message>
        <source>This is not a KRN file, or its beginning is damaged.</source>
        <translation>Dies ist keine KRN-Datei, oder ihr Anfang ist beschädigt.</translation>
    </message>
    <message>
        <source>The file is damaged: its password fits (its header reads), but row %1 does not decompress.</source>
        <translation>Die Datei ist beschädigt: Ihr Passwort passt (ihr Kopf lässt sich lesen), aber Zeile %1 lässt sich nicht entpacken.</translation>
    </message>
    <message>
        <source>The file ends early: it was cut short, as by a copy or a download that did not finish.</source>
        <translation>Die Datei endet zu früh: Sie wurde abgeschnitten, etwa von einer Kopie oder einem Download, die nicht fertig wurden.</translation>
    </message>
</context>
<context>
    <name>LinkControl</name>
    <message>
        <source>Unable to open hyperlink:

</source>
        <translation>Der Link kann nicht geöffnet werden:

</translation>
    </message>
    <message>
        <source>The operating system is out
of memory or resources.</source>
        <translation>Dem Betriebssystem fehlt es
an Speicher oder Ressourcen.</translation>
    </message>
    <message>
        <source>The specified file was not found.</source>
        <translation>Die angegebene Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The specified path was not found.</source>
        <translation>Der angegebene Pfad wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The operating system denied
access to the specified file.</source>
        <translation>Das Betriebssystem verweigerte
den Zugriff auf die angegebene Datei.</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation.</source>
        <translation>Es war nicht genug Speicher frei, um den Vorgang abzuschließen.</translation>
    </message>
    <message>
        <source>The .EXE file is invalid
(non-Win32 .EXE or error in .EXE image).</source>
        <translation>Die .EXE-Datei ist ungültig
(keine Win32-.EXE oder Fehler im .EXE-Abbild).</translation>
    </message>
    <message>
        <source>A sharing violation occurred. </source>
        <translation>Eine Freigabeverletzung ist aufgetreten. </translation>
    </message>
    <message>
        <source>The filename association is
incomplete or invalid.</source>
        <translation>Die Zuordnung des Dateinamens ist
unvollständig oder ungültig.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because the request timed out.</source>
        <translation>Die DDE-Transaktion konnte nicht
abgeschlossen werden, weil die Anfrage zu lange dauerte.</translation>
    </message>
    <message>
        <source>The DDE transaction failed.</source>
        <translation>Die DDE-Transaktion ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The DDE transaction could not
be completed because other DDE transactions
were being processed.</source>
        <translation>Die DDE-Transaktion konnte nicht
abgeschlossen werden, weil andere DDE-Transaktionen
bearbeitet wurden.</translation>
    </message>
    <message>
        <source>There is no application associated
with the given filename extension.</source>
        <translation>Mit der angegebenen Dateiendung
ist kein Programm verknüpft.</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found.</source>
        <translation>Die angegebene dynamische Bibliothek wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Unknown Error (%1) occurred.</source>
        <translation>Ein unbekannter Fehler (%1) ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>CAP</source>
        <translation>GROSS</translation>
    </message>
    <message>
        <source>NUM</source>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <translation>ROLLEN</translation>
    </message>
    <message>
        <source>Left, Right</source>
        <translation>Links, Rechts</translation>
    </message>
    <message>
        <source>Previous or next image while the picture fits the window</source>
        <translation>Vorheriges oder nächstes Bild, solange das Bild ins Fenster passt</translation>
    </message>
    <message>
        <source>Zoom in or out about the pointer</source>
        <translation>Um den Mauszeiger vergrößern oder verkleinern</translation>
    </message>
    <message>
        <source>Leave full screen</source>
        <translation>Vollbild verlassen</translation>
    </message>
    <message>
        <source>Pause an animation, or play it on</source>
        <translation>Eine Animation anhalten oder weiterspielen</translation>
    </message>
    <message>
        <source>Pause an animation and show its next frame</source>
        <translation>Eine Animation anhalten und ihr nächstes Einzelbild zeigen</translation>
    </message>
</context>
<context>
    <name>OpenDialog</name>
    <message>
        <source>No Image</source>
        <translation>Kein Bild</translation>
    </message>
    <message>
        <source>%1 x %2
Pixels</source>
        <translation>%1 x %2
Pixel</translation>
    </message>
</context>
<context>
    <name>OverwriteDialog</name>
    <message>
        <source>Overwrite Confirmation</source>
        <translation>Überschreiben bestätigen</translation>
    </message>
    <message>
        <source>Use &amp;New Name</source>
        <translation>&amp;Neuen Namen verwenden</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Über&amp;schreiben</translation>
    </message>
    <message>
        <source>S&amp;kip This File</source>
        <translation>Diese Datei &amp;überspringen</translation>
    </message>
    <message>
        <source>Overwrite &amp;All</source>
        <translation>&amp;Alle überschreiben</translation>
    </message>
    <message>
        <source>&amp;Skip All</source>
        <translation>Alle übersprin&amp;gen</translation>
    </message>
    <message>
        <source>A&amp;bort</source>
        <translation>A&amp;bbrechen</translation>
    </message>
    <message>
        <source>A file with this name already exists. &amp;Enter a new name or press Overwrite to overwrite this file.</source>
        <translation>Eine Datei dieses Namens gibt es schon. Geben Sie einen neuen Namen e&amp;in oder wählen Sie Überschreiben, um diese Datei zu überschreiben.</translation>
    </message>
</context>
<context>
    <name>PasswordDialogs</name>
    <message>
        <source>Password Manager Login</source>
        <translation>Anmeldung am Passwort-Manager</translation>
    </message>
    <message>
        <source>You must enter a user name</source>
        <translation>Sie müssen einen Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>You must enter a password</source>
        <translation>Sie müssen ein Passwort eingeben</translation>
    </message>
    <message>
        <source>You must enter a password, or Cancel</source>
        <translation>Sie müssen ein Passwort eingeben oder abbrechen</translation>
    </message>
    <message>
        <source>Enter the File&apos;s Password</source>
        <translation>Passwort der Datei eingeben</translation>
    </message>
    <message>
        <source>Password Not Found by Pwd Manager</source>
        <translation>Passwort vom Passwort-Manager nicht gefunden</translation>
    </message>
    <message>
        <source>The two passwords do not match. Type the same password in both boxes</source>
        <translation>Die beiden Passwörter stimmen nicht überein. Geben Sie in beide Felder dasselbe Passwort ein</translation>
    </message>
    <message>
        <source>&amp;User name</source>
        <translation>&amp;Benutzername</translation>
    </message>
    <message>
        <source>&amp;Password</source>
        <translation>&amp;Passwort</translation>
    </message>
    <message>
        <source>&amp;Remember this password</source>
        <translation>Dieses Passwort &amp;merken</translation>
    </message>
    <message>
        <source>&amp;Confirm password</source>
        <translation>Passwort &amp;bestätigen</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>PasswordManager</name>
    <message>
        <source>Invalid user name and password combination.
Access denied</source>
        <translation>Benutzername und Passwort passen nicht zusammen.
Zugriff verweigert</translation>
    </message>
    <message>
        <source>No password file was found for that user / password.
Would you like to create a new blank password manager?</source>
        <translation>Für diesen Benutzer und dieses Passwort wurde keine Passwortdatei gefunden.
Möchten Sie einen neuen, leeren Passwort-Manager anlegen?</translation>
    </message>
    <message>
        <source>The file %1 already exists. Do you want to overwrite?</source>
        <translation>Die Datei %1 gibt es schon. Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Password manager creation failed</source>
        <translation>Der Passwort-Manager konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>You must enter a user name</source>
        <translation>Sie müssen einen Benutzernamen eingeben</translation>
    </message>
    <message>
        <source>You must enter a password</source>
        <translation>Sie müssen ein Passwort eingeben</translation>
    </message>
    <message>
        <source>%1 is a link to something that is not a regular file, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Verweis auf etwas, das keine gewöhnliche Datei ist, keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is not a regular file, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist keine gewöhnliche Datei und keine Passwortdatei.
Entfernen Sie sie, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a link to a FIFO (named pipe), not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Verweis auf ein FIFO (benannte Pipe), keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a FIFO (named pipe), not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein FIFO (benannte Pipe), keine Passwortdatei.
Entfernen Sie es, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a link to a device, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Verweis auf ein Gerät, keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a device, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Gerät, keine Passwortdatei.
Entfernen Sie es, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a link to a folder, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Verweis auf einen Ordner, keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Ordner, keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a link to a socket, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Verweis auf einen Socket, keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
    <message>
        <source>%1 is a socket, not a password file.
Move it away to use or create this user&apos;s password manager.</source>
        <translation>%1 ist ein Socket, keine Passwortdatei.
Entfernen Sie ihn, um den Passwort-Manager dieses Benutzers zu verwenden oder anzulegen.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>General Preferences</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>KRN image &amp;author name</source>
        <translation>Name des &amp;Autors von KRN-Bildern</translation>
    </message>
    <message>
        <source>&amp;Background color</source>
        <translation>&amp;Hintergrundfarbe</translation>
    </message>
</context>
<context>
    <name>SealedStatus</name>
    <message>
        <source>no error</source>
        <translation>kein Fehler</translation>
    </message>
    <message>
        <source>not a Korrin sealed file</source>
        <translation>keine versiegelte Korrin-Datei</translation>
    </message>
    <message>
        <source>the sealed file was made by a newer version of Korrin, or it is damaged</source>
        <translation>die versiegelte Datei wurde von einer neueren Version von Korrin erstellt, oder sie ist beschädigt</translation>
    </message>
    <message>
        <source>the sealed file is damaged or altered</source>
        <translation>die versiegelte Datei ist beschädigt oder verändert</translation>
    </message>
    <message>
        <source>the sealed file asks for a key derivation beyond the limit (1 GiB of memory, 10 passes); it was not made by Korrin</source>
        <translation>die versiegelte Datei verlangt eine Schlüsselableitung über der Grenze (1 GiB Speicher, 10 Durchläufe); sie wurde nicht von Korrin erstellt</translation>
    </message>
    <message>
        <source>wrong password</source>
        <translation>falsches Passwort</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>nicht genug Speicher</translation>
    </message>
    <message>
        <source>the file could not be read</source>
        <translation>die Datei konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>the output could not be written</source>
        <translation>die Ausgabe konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>the file&apos;s name, type or author text is too long or not allowed</source>
        <translation>der Name, der Typ oder der Autorentext der Datei ist zu lang oder nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>There is not enough memory to keep the setting %1.</source>
        <translation>Es ist nicht genug Speicher da, um die Einstellung %1 zu behalten.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is not a regular file; the defaults are used.</source>
        <translation>Die Einstellungsdatei "%1" ist keine gewöhnliche Datei; die Voreinstellungen gelten.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; could not be read.</source>
        <translation>Die Einstellungsdatei "%1" konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is not enough memory to read the settings file &quot;%1&quot;.</source>
        <translation>Es ist nicht genug Speicher da, um die Einstellungsdatei "%1" zu lesen.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is damaged: it ends before its version.</source>
        <translation>Die Einstellungsdatei "%1" ist beschädigt: sie endet vor ihrer Version.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is damaged: it ends before its values.</source>
        <translation>Die Einstellungsdatei "%1" ist beschädigt: sie endet vor ihren Werten.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is damaged: it holds a value of unknown type %2.</source>
        <translation>Die Einstellungsdatei "%1" ist beschädigt: sie enthält einen Wert unbekannten Typs %2.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is damaged: it ends in the middle of its values.</source>
        <translation>Die Einstellungsdatei "%1" ist beschädigt: sie endet mitten in ihren Werten.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: a value is too long or memory ran out.</source>
        <translation>Die Einstellungen konnten nicht in "%1" gespeichert werden: ein Wert ist zu lang oder der Speicher reichte nicht.</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;: %2.</source>
        <translation>Die Einstellungen konnten nicht in "%1" gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>ShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
</context>
<context>
    <name>SlideShowOptionsDialog</name>
    <message>
        <source>Slide Show Options</source>
        <translation>Optionen der Diaschau</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>Show files with these &amp;formats</source>
        <translation>Dateien dieser &amp;Formate zeigen</translation>
    </message>
    <message>
        <source>&amp;Delay (seconds)</source>
        <translation>&amp;Verzögerung (Sekunden)</translation>
    </message>
    <message>
        <source>No &amp;error boxes during slide show</source>
        <translation>Keine Fehler&amp;meldungen während der Diaschau</translation>
    </message>
    <message>
        <source>Scan source &amp;sub-folders for images</source>
        <translation>&amp;Unterordner der Quelle nach Bildern durchsuchen</translation>
    </message>
</context>
<context>
    <name>ThumbnailStrip</name>
    <message>
        <source>Thumbnails</source>
        <translation>Miniaturen</translation>
    </message>
    <message>
        <source>The pictures of the folder; click one to open it</source>
        <translation>Die Bilder des Ordners; ein Klick öffnet eines</translation>
    </message>
</context>
<context>
    <name>UnreadableFile</name>
    <message>
        <source>a PSD document, which Korrin cannot read</source>
        <translation>ein PSD-Dokument, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a PDF document, which Korrin cannot read</source>
        <translation>ein PDF-Dokument, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a PostScript document, which Korrin cannot read</source>
        <translation>ein PostScript-Dokument, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a GIMP XCF image, which Korrin cannot read</source>
        <translation>ein GIMP-XCF-Bild, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a JPEG 2000 image, which Korrin cannot read</source>
        <translation>ein JPEG-2000-Bild, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a JPEG 2000 codestream, which Korrin cannot read</source>
        <translation>ein JPEG-2000-Codestream, den Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an OpenEXR image, which Korrin cannot read</source>
        <translation>ein OpenEXR-Bild, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a DDS texture, which Korrin cannot read</source>
        <translation>eine DDS-Textur, die Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a Windows icon (ICO), which Korrin cannot read</source>
        <translation>ein Windows-Symbol (ICO), das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a Windows cursor (CUR), which Korrin cannot read</source>
        <translation>ein Windows-Mauszeiger (CUR), den Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a Radiance HDR image, which Korrin cannot read</source>
        <translation>ein Radiance-HDR-Bild, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a BPG image, which Korrin cannot read</source>
        <translation>ein BPG-Bild, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a Fujifilm raw photo, which Korrin cannot read</source>
        <translation>ein Fujifilm-Rohfoto, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a Canon CR3 raw photo, which Korrin cannot read</source>
        <translation>ein Canon-CR3-Rohfoto, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a QuickTime video, which Korrin cannot read</source>
        <translation>ein QuickTime-Video, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an MP4 video, which Korrin cannot read</source>
        <translation>ein MP4-Video, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a 3GP video, which Korrin cannot read</source>
        <translation>ein 3GP-Video, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an AVI video, which Korrin cannot read</source>
        <translation>ein AVI-Video, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a WAV sound, which Korrin cannot read</source>
        <translation>ein WAV-Klang, den Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a Matroska or WebM video, which Korrin cannot read</source>
        <translation>ein Matroska- oder WebM-Video, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an Ogg media file, which Korrin cannot read</source>
        <translation>eine Ogg-Mediendatei, die Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a FLAC sound, which Korrin cannot read</source>
        <translation>ein FLAC-Klang, den Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an MP3 sound, which Korrin cannot read</source>
        <translation>ein MP3-Klang, den Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a ZIP archive, which Korrin cannot read</source>
        <translation>ein ZIP-Archiv, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a gzip archive, which Korrin cannot read</source>
        <translation>ein gzip-Archiv, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a 7z archive, which Korrin cannot read</source>
        <translation>ein 7z-Archiv, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a RAR archive, which Korrin cannot read</source>
        <translation>ein RAR-Archiv, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an xz archive, which Korrin cannot read</source>
        <translation>ein xz-Archiv, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a bzip2 archive, which Korrin cannot read</source>
        <translation>ein bzip2-Archiv, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>a program, which Korrin cannot read</source>
        <translation>ein Programm, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an empty file</source>
        <translation>eine leere Datei</translation>
    </message>
    <message>
        <source>a Korrin sealed file cut short</source>
        <translation>eine abgeschnittene versiegelte Korrin-Datei</translation>
    </message>
    <message>
        <source>a Netpbm image, which Korrin cannot read</source>
        <translation>ein Netpbm-Bild, das Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>an SVG drawing, which Korrin cannot read</source>
        <translation>eine SVG-Zeichnung, die Korrin nicht lesen kann</translation>
    </message>
    <message>
        <source>not an image</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>not an image of a type that Korrin can read</source>
        <translation>kein Bild eines Typs, den Korrin lesen kann</translation>
    </message>
    <message>
        <source>cannot be opened (%1)</source>
        <translation>kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>a TIFF whose layout (%1) Korrin cannot read</source>
        <translation>ein TIFF, dessen Aufbau (%1) Korrin nicht lesen kann</translation>
    </message>
</context>
<context>
    <name>View</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>&amp;Fit to page</source>
        <translation>An die Seite &amp;anpassen</translation>
    </message>
    <message>
        <source>C&amp;entre on the page</source>
        <translation>Auf der Seite &amp;zentrieren</translation>
    </message>
    <message>
        <source>The image could not be printed.</source>
        <translation>Das Bild konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>The image could not be printed on %1.</source>
        <translation>Das Bild konnte nicht auf %1 gedruckt werden.</translation>
    </message>
    <message>
        <source>Frame %1 of %2, paused</source>
        <translation>Einzelbild %1 von %2, angehalten</translation>
    </message>
</context>
</TS>

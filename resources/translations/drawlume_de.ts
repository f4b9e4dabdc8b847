<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>EditorForm</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the editor (Esc)</source>
        <translation>Editor schließen (Esc)</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Back to the previous result (Ctrl+Z)</source>
        <translation>Zurück zum vorigen Ergebnis (Strg+Z)</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Forward again (Ctrl+Shift+Z)</source>
        <translation>Wieder vorwärts (Strg+Umschalt+Z)</translation>
    </message>
    <message>
        <source>Split view</source>
        <translation>Geteilte Ansicht</translation>
    </message>
    <message>
        <source>Photo on the left, result on the right; drag the divider. Hold the preview or \ to see the photo</source>
        <translation>Links das Foto, rechts das Ergebnis; der Teiler lässt sich ziehen. Vorschau oder \ gedrückt halten, um das Foto zu sehen</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Show the whole picture (Ctrl+0)</source>
        <translation>Das ganze Bild zeigen (Strg+0)</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>One picture pixel per screen pixel (Ctrl+1)</source>
        <translation>Ein Bildpixel je Bildschirmpixel (Strg+1)</translation>
    </message>
    <message>
        <source>Zoom 100 %</source>
        <translation>Zoom 100 %</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source>Tips for the best sketch results</source>
        <translation>Tipps für die besten Skizzen</translation>
    </message>
    <message>
        <source>B&amp;&amp;W</source>
        <translation>S/W</translation>
    </message>
    <message>
        <source>Black-and-white finish</source>
        <translation>Schwarz-Weiß-Finish</translation>
    </message>
    <message>
        <source>Turn the result black and white</source>
        <translation>Das Ergebnis in Schwarz-Weiß umwandeln</translation>
    </message>
    <message>
        <source>Share…</source>
        <translation>Teilen …</translation>
    </message>
    <message>
        <source>Copy, save as, open or e-mail the picture</source>
        <translation>Das Bild kopieren, unter einem Namen speichern, öffnen oder per E-Mail senden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save to Pictures/Drawlume (Ctrl+S)</source>
        <translation>In Bilder/Drawlume speichern (Strg+S)</translation>
    </message>
    <message>
        <source>Strength</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>How much of the look is laid over the photo</source>
        <translation>Wie stark der Look über das Foto gelegt wird</translation>
    </message>
    <message>
        <source>Keep photo colours</source>
        <translation>Fotofarben behalten</translation>
    </message>
    <message>
        <source>The look&apos;s lines and shading in the photo&apos;s colours</source>
        <translation>Linien und Schattierung des Looks in den Farben des Fotos</translation>
    </message>
    <message>
        <source>Black &amp; white</source>
        <translation>Schwarz-Weiß</translation>
    </message>
    <message>
        <source>Black-and-white versions</source>
        <translation>Schwarz-Weiß-Versionen</translation>
    </message>
    <message>
        <source>Kind of look</source>
        <translation>Art des Looks</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>How finely sketch and colour looks are drawn: High and Full keep fine strokes for prints, and take longer</source>
        <translation>Wie fein Skizzen- und Farblooks gezeichnet werden: Hoch und Voll behalten feine Striche für Drucke und dauern länger</translation>
    </message>
    <message>
        <source>Looks</source>
        <translation>Looks</translation>
    </message>
    <message>
        <source>Arrow keys choose an entry; Enter or Space applies it</source>
        <translation>Pfeiltasten wählen einen Eintrag; Eingabe oder Leertaste wendet ihn an</translation>
    </message>
    <message>
        <source>The result in black and white at five strengths; Original shows it as it is</source>
        <translation>Das Ergebnis in Schwarz-Weiß in fünf Stärken; Original zeigt es unverändert</translation>
    </message>
</context>
<context>
    <name>ImageCredits</name>
    <message>
        <source>The sample pictures and previews in this app are made by Drawlume&apos;s own looks from freely licensed photos and pictures, listed below with their sources and licences.</source>
        <translation>Die Beispielbilder und Vorschauen in dieser App entstehen mit Drawlumes eigenen Looks aus frei lizenzierten Fotos und Bildern, die unten mit ihren Quellen und Lizenzen aufgeführt sind.</translation>
    </message>
    <message>
        <source>We sincerely thank the photographers and projects who shared these images for everyone to use.</source>
        <translation>Wir danken den Fotografinnen, Fotografen und Projekten herzlich, die diese Bilder allen zur Verfügung gestellt haben.</translation>
    </message>
</context>
<context>
    <name>LookDescription</name>
    <message>
        <source>Pencil drawing with clean contours, soft shading and paper grain</source>
        <translation>Bleistiftzeichnung mit klaren Konturen, weicher Schattierung und Papierkorn</translation>
    </message>
    <message>
        <source>Flat posterised colours with smooth dark outlines</source>
        <translation>Flächige, posterisierte Farben mit glatten dunklen Umrissen</translation>
    </message>
    <message>
        <source>Bold black contour lines on white paper</source>
        <translation>Kräftige schwarze Konturlinien auf weißem Papier</translation>
    </message>
    <message>
        <source>Light pencil hatching over pale washed colours</source>
        <translation>Leichte Bleistiftschraffur über blassen, lavierten Farben</translation>
    </message>
    <message>
        <source>Grey pencil portrait with soft shading and deep shadows</source>
        <translation>Graues Bleistiftporträt mit weicher Schattierung und tiefen Schatten</translation>
    </message>
    <message>
        <source>Grey sketch shaded with fine fur-like strokes</source>
        <translation>Graue Skizze, mit feinen, fellartigen Strichen schattiert</translation>
    </message>
    <message>
        <source>Airy pencil shading with low contrast</source>
        <translation>Luftige Bleistiftschattierung mit wenig Kontrast</translation>
    </message>
    <message>
        <source>Medium graphite drawing shaded with vertical strokes</source>
        <translation>Mittelkräftige Graphitzeichnung, mit senkrechten Strichen schattiert</translation>
    </message>
    <message>
        <source>Black and white drawing of curly hair-like strokes</source>
        <translation>Schwarz-Weiß-Zeichnung aus lockigen, haarähnlichen Strichen</translation>
    </message>
    <message>
        <source>Black and white fill of small curls, denser in the dark parts</source>
        <translation>Schwarz-weiße Füllung aus kleinen Locken, dichter in den dunklen Partien</translation>
    </message>
    <message>
        <source>Bold charcoal drawing with deep blacks</source>
        <translation>Kräftige Kohlezeichnung mit tiefem Schwarz</translation>
    </message>
    <message>
        <source>Black and white pop-art mosaic of round dots</source>
        <translation>Schwarz-weißes Pop-Art-Mosaik aus runden Punkten</translation>
    </message>
    <message>
        <source>Blue-toned drawing of curved, feather-like strokes</source>
        <translation>Blau getönte Zeichnung aus geschwungenen, federartigen Strichen</translation>
    </message>
    <message>
        <source>Bright colours with round halftone dots and bold outlines</source>
        <translation>Leuchtende Farben mit runden Rasterpunkten und kräftigen Umrissen</translation>
    </message>
    <message>
        <source>Warm orange-to-purple gradient with fur-like strokes</source>
        <translation>Warmer Verlauf von Orange zu Violett mit fellartigen Strichen</translation>
    </message>
    <message>
        <source>Warm colours over a cracked-stone texture</source>
        <translation>Warme Farben über einer rissigen Steinstruktur</translation>
    </message>
    <message>
        <source>Coloured portrait sketch with soft face shading</source>
        <translation>Farbige Porträtskizze mit weicher Gesichtsschattierung</translation>
    </message>
    <message>
        <source>Coloured sketch with warm skin shading</source>
        <translation>Farbige Skizze mit warmer Hautschattierung</translation>
    </message>
    <message>
        <source>Coloured drawing filled with decorative curls</source>
        <translation>Farbige Zeichnung, mit verzierten Locken gefüllt</translation>
    </message>
    <message>
        <source>Pale colours shaded with scattered colourful leaves</source>
        <translation>Blasse Farben, mit verstreuten bunten Blättern schattiert</translation>
    </message>
    <message>
        <source>Warm sepia sketch with brown hatching</source>
        <translation>Warme Sepiaskizze mit brauner Schraffur</translation>
    </message>
    <message>
        <source>Curl strokes over warm coloured paper</source>
        <translation>Lockenstriche auf warm getöntem Papier</translation>
    </message>
    <message>
        <source>Small curls laid out as fish scales</source>
        <translation>Kleine Locken, wie Fischschuppen angeordnet</translation>
    </message>
    <message>
        <source>Painterly picture in a pink and rose palette</source>
        <translation>Malerisches Bild in Pink- und Rosétönen</translation>
    </message>
    <message>
        <source>Glossy pink gradient map with shining highlights</source>
        <translation>Glänzender rosa Farbverlauf mit leuchtenden Lichtern</translation>
    </message>
    <message>
        <source>Curly hair-like strokes in soft colour</source>
        <translation>Lockige, haarähnliche Striche in sanften Farben</translation>
    </message>
    <message>
        <source>Figure drawn with curly brown ink strokes</source>
        <translation>Figur aus lockigen braunen Tuschestrichen</translation>
    </message>
    <message>
        <source>Golden ink lines on a dark ground</source>
        <translation>Goldene Tuschelinien auf dunklem Grund</translation>
    </message>
</context>
<context>
    <name>LookTitle</name>
    <message>
        <source>Black and white %1</source>
        <translation>Schwarz-Weiß %1</translation>
    </message>
    <message>
        <source>No Filter</source>
        <translation>Kein Filter</translation>
    </message>
    <message>
        <source>Transfer</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>Tonal</source>
        <translation>Tonal</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Prozess</translation>
    </message>
    <message>
        <source>Noir</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Instant</source>
        <translation>Sofortbild</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Verblasst</translation>
    </message>
    <message>
        <source>Chrome</source>
        <translation>Chrom</translation>
    </message>
    <message>
        <source>Minimum Component</source>
        <translation>Kleinste Komponente</translation>
    </message>
    <message>
        <source>Maximum Component</source>
        <translation>Größte Komponente</translation>
    </message>
    <message>
        <source>Sepia Tone</source>
        <translation>Sepiaton</translation>
    </message>
    <message>
        <source>Color Invert</source>
        <translation>Farben umkehren</translation>
    </message>
    <message>
        <source>Color Clamp</source>
        <translation>Farben begrenzen</translation>
    </message>
    <message>
        <source>Linear to sRGB Tone Curve</source>
        <translation>Tonkurve linear zu sRGB</translation>
    </message>
    <message>
        <source>Color Cube</source>
        <translation>Farbwürfel</translation>
    </message>
    <message>
        <source>White Point Adjust</source>
        <translation>Weißpunkt anpassen</translation>
    </message>
    <message>
        <source>Graphite</source>
        <translation>Graphit</translation>
    </message>
    <message>
        <source>Cartoon</source>
        <translation>Comic</translation>
    </message>
    <message>
        <source>Ink lines</source>
        <translation>Tuschelinien</translation>
    </message>
    <message>
        <source>Coloured pencil</source>
        <translation>Buntstift</translation>
    </message>
    <message>
        <source>Soft portrait</source>
        <translation>Sanftes Porträt</translation>
    </message>
    <message>
        <source>Fur strokes</source>
        <translation>Fellstriche</translation>
    </message>
    <message>
        <source>Light pencil</source>
        <translation>Heller Bleistift</translation>
    </message>
    <message>
        <source>Vertical hatching</source>
        <translation>Senkrechte Schraffur</translation>
    </message>
    <message>
        <source>Fur curls</source>
        <translation>Felllocken</translation>
    </message>
    <message>
        <source>Curl fill</source>
        <translation>Lockenfüllung</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Kohle</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Raster</translation>
    </message>
    <message>
        <source>Blue feathers</source>
        <translation>Blaue Federn</translation>
    </message>
    <message>
        <source>Pop-art dots</source>
        <translation>Pop-Art-Punkte</translation>
    </message>
    <message>
        <source>Sunset gradient</source>
        <translation>Abendrot-Verlauf</translation>
    </message>
    <message>
        <source>Stone</source>
        <translation>Stein</translation>
    </message>
    <message>
        <source>Coloured portrait</source>
        <translation>Farbiges Porträt</translation>
    </message>
    <message>
        <source>Warm sketch</source>
        <translation>Warme Skizze</translation>
    </message>
    <message>
        <source>Coloured curls</source>
        <translation>Bunte Locken</translation>
    </message>
    <message>
        <source>Leaves</source>
        <translation>Blätter</translation>
    </message>
    <message>
        <source>Sepia</source>
        <translation>Sepia</translation>
    </message>
    <message>
        <source>Curls on paper</source>
        <translation>Locken auf Papier</translation>
    </message>
    <message>
        <source>Fish scales</source>
        <translation>Fischschuppen</translation>
    </message>
    <message>
        <source>Rose paint</source>
        <translation>Rosenmalerei</translation>
    </message>
    <message>
        <source>Pink shine</source>
        <translation>Rosa Glanz</translation>
    </message>
    <message>
        <source>Hair curls</source>
        <translation>Haarlocken</translation>
    </message>
    <message>
        <source>Brown ink</source>
        <translation>Braune Tusche</translation>
    </message>
    <message>
        <source>Golden ink</source>
        <translation>Goldtusche</translation>
    </message>
</context>
<context>
    <name>MainOptionsForm</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Share Drawlume, privacy, image credits and more</source>
        <translation>Drawlume teilen, Datenschutz, Bildnachweise und mehr</translation>
    </message>
    <message>
        <source>Import Photo</source>
        <translation>Foto importieren</translation>
    </message>
    <message>
        <source>Choose a photo from your Pictures folder (Ctrl+O)</source>
        <translation>Ein Foto aus deinem Bilder-Ordner wählen (Strg+O)</translation>
    </message>
    <message>
        <source>or drop a photo on this window</source>
        <translation>oder ein Foto auf dieses Fenster ziehen</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>The last ten photos you opened</source>
        <translation>Die zehn Fotos, die du zuletzt geöffnet hast</translation>
    </message>
</context>
<context>
    <name>MessageAlert</name>
    <message>
        <source>Alert</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>OwnLookImport</name>
    <message>
        <source>Add a look of your own</source>
        <translation>Eigenen Look hinzufügen</translation>
    </message>
    <message>
        <source>Sketch</source>
        <translation>Skizze</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>This network cannot be used as a look: %1</source>
        <translation>Dieses Netz kann nicht als Look verwendet werden: %1</translation>
    </message>
</context>
<context>
    <name>PrivacyAgreement</name>
    <message>
        <source>Read Once</source>
        <translation>Bitte einmal lesen</translation>
    </message>
    <message>
        <source>Please review our Private Policy to agree the terms.</source>
        <translation>Bitte lies unsere Datenschutzerklärung, um den Bedingungen zuzustimmen.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Zustimmen</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&quot;%1&quot; cannot be opened: %2.</source>
        <translation>„%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
    <message>
        <source>Photos (%1)</source>
        <translation>Fotos (%1)</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Could not share the picture: %1</source>
        <translation>Das Bild konnte nicht geteilt werden: %1</translation>
    </message>
    <message>
        <source>Save Picture As</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png *.webp)</source>
        <translation>Bilder (*.jpg *.jpeg *.png *.webp)</translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: %2</source>
        <translation>„%1“ konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>Open With Viewer</source>
        <translation>Im Bildbetrachter öffnen</translation>
    </message>
    <message>
        <source>E-mail…</source>
        <translation>Per E-Mail senden …</translation>
    </message>
    <message>
        <source>Print Picture</source>
        <translation>Bild drucken</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
</context>
<context>
    <name>ReminderQuestion</name>
    <message>
        <source>Drawlume would like to send you reminders</source>
        <translation>Drawlume möchte dir Erinnerungen senden</translation>
    </message>
    <message>
        <source>Now and then, while Drawlume is closed, a reminder on your desktop. You can change this in Settings.</source>
        <translation>Hin und wieder, wenn Drawlume geschlossen ist, eine Erinnerung auf deinem Desktop. Du kannst das in den Einstellungen ändern.</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Nicht erlauben</translation>
    </message>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>🖌️ Ready to Sketch? Your artistic inspiration awaits! Open Drawlume and turn your moments into masterpieces today!</source>
        <translation>🖌️ Lust zu zeichnen? Deine künstlerische Inspiration wartet! Öffne Drawlume und mach noch heute aus deinen Momenten Meisterwerke!</translation>
    </message>
    <message>
        <source>🌟 Discover the magic of sketching with Drawlume! Don&apos;t miss out on creating beautiful artwork. Open the app now.</source>
        <translation>🌟 Entdecke mit Drawlume die Magie des Zeichnens! Lass dir keine schönen Kunstwerke entgehen. Öffne jetzt die App.</translation>
    </message>
    <message>
        <source>📷 Time to transform photos into art! Drawlume is your canvas. Tap to unleash your creativity.</source>
        <translation>📷 Zeit, Fotos in Kunst zu verwandeln! Drawlume ist deine Leinwand. Ein Klick, und deiner Kreativität sind keine Grenzen gesetzt.</translation>
    </message>
    <message>
        <source>🎨 Your daily dose of creativity is here! Dive into Drawlume for stunning sketches and colorful cartoons. Open the app and start creating!</source>
        <translation>🎨 Deine tägliche Portion Kreativität ist da! Tauche in Drawlume ein für beeindruckende Skizzen und farbenfrohe Cartoons. Öffne die App und leg los!</translation>
    </message>
    <message>
        <source>🖼️ Did you know your memories can become art? Open Drawlume and turn your photos into sketches and cartoons. Get started now!</source>
        <translation>🖼️ Wusstest du, dass deine Erinnerungen zu Kunst werden können? Öffne Drawlume und verwandle deine Fotos in Skizzen und Cartoons. Fang jetzt an!</translation>
    </message>
    <message>
        <source>🎨 Get ready for a burst of creativity! Drawlume has new features waiting for you. Open the app and explore now.</source>
        <translation>🎨 Mach dich bereit für einen Kreativitätsschub! In Drawlume warten neue Funktionen auf dich. Öffne die App und entdecke sie jetzt.</translation>
    </message>
    <message>
        <source>🤳 Snap a selfie and transform it into a unique sketch in seconds! Drawlume is just a tap away. Open the app and give it a try.</source>
        <translation>🤳 Mach ein Selfie und verwandle es in Sekunden in eine einzigartige Skizze! Drawlume ist nur einen Klick entfernt. Öffne die App und probier es aus.</translation>
    </message>
    <message>
        <source>🌈 Your photos, your art! Open Drawlume to apply colorful effects and bring your images to life. Start now!</source>
        <translation>🌈 Deine Fotos, deine Kunst! Öffne Drawlume, setze farbenfrohe Effekte ein und erwecke deine Bilder zum Leben. Leg jetzt los!</translation>
    </message>
</context>
<context>
    <name>ReplaceQuestion</name>
    <message>
        <source>Open Another Photo?</source>
        <translation>Ein anderes Foto öffnen?</translation>
    </message>
    <message>
        <source>The picture you made is not saved. Opening another photo discards it.</source>
        <translation>Das Bild, das du gemacht hast, ist nicht gespeichert. Wenn du ein anderes Foto öffnest, wird es verworfen.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ShareText</name>
    <message>
        <source>🎨 Unleash your inner artist with </source>
        <translation>🎨 Entfessle den Künstler in dir mit </translation>
    </message>
    <message>
        <source>! Transform your photos into stunning sketches, playful cartoons, and vibrant paintings with just a tap. 🖌️ Dive into a world of endless creativity and share your unique masterpieces with the world. Download </source>
        <translation>! Verwandle deine Fotos mit einem Fingertipp in beeindruckende Skizzen, verspielte Cartoons und leuchtende Gemälde. 🖌️ Tauche ein in eine Welt grenzenloser Kreativität und teile deine einzigartigen Meisterwerke mit der Welt. Lade </translation>
    </message>
    <message>
        <source> now and turn ordinary moments into extraordinary art! 📷✨ #Drawlume #PhotoEditing #DigitalArt </source>
        <translation> jetzt herunter und mach aus gewöhnlichen Momenten außergewöhnliche Kunst! 📷✨ #Drawlume #PhotoEditing #DigitalArt </translation>
    </message>
    <message>
        <source>Get it now on the App Store at </source>
        <translation>Hol es dir jetzt im App Store unter </translation>
    </message>
</context>
<context>
    <name>drawlume::EditorViewController</name>
    <message>
        <source>Sketch</source>
        <translation>Skizze</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Voll</translation>
    </message>
    <message>
        <source>the photo</source>
        <translation>das Foto</translation>
    </message>
    <message>
        <source>Preview: %1</source>
        <translation>Vorschau: %1</translation>
    </message>
    <message>
        <source>Zoom %1 %</source>
        <translation>Zoom %1 %</translation>
    </message>
    <message>
        <source>Black-and-white finish</source>
        <translation>Schwarz-Weiß-Finish</translation>
    </message>
    <message>
        <source>Applying Effect
 It may take up to 2 minutes...</source>
        <translation>Effekt wird angewendet
 Das kann bis zu 2 Minuten dauern …</translation>
    </message>
    <message>
        <source>Applying Effect</source>
        <translation>Effekt wird angewendet</translation>
    </message>
    <message>
        <source>Tips for Best Sketch Results</source>
        <translation>Tipps für die besten Skizzen</translation>
    </message>
    <message>
        <source>
1. Use a square photo for better framing.

2. Make sure the face is clearly visible in the photo.

3. Photos with head to chest are ideal — avoid full-body shots.

4. Good lighting improves sketch quality.

5. Avoid blurry or low-resolution images.</source>
        <translation>
1. Nimm ein quadratisches Foto für einen besseren Bildausschnitt.

2. Achte darauf, dass das Gesicht auf dem Foto gut zu erkennen ist.

3. Ideal sind Fotos von Kopf bis Brust — vermeide Ganzkörperaufnahmen.

4. Gutes Licht verbessert die Qualität der Skizze.

5. Vermeide unscharfe oder niedrig aufgelöste Bilder.</translation>
    </message>
    <message>
        <source>Got It</source>
        <translation>Verstanden</translation>
    </message>
    <message>
        <source>Error while saving Photo. Please allow Write Permission for Photos App from device Settings.</source>
        <translation>Fehler beim Speichern des Fotos. Bitte erlaube der Fotos-App in den Einstellungen des Geräts den Schreibzugriff.</translation>
    </message>
    <message>
        <source>Error while saving Photo.</source>
        <translation>Fehler beim Speichern des Fotos.</translation>
    </message>
    <message>
        <source>* Photo Saved Successfully *</source>
        <translation>* Foto erfolgreich gespeichert *</translation>
    </message>
    <message>
        <source>This look could not be applied to the photo. The picture is unchanged.</source>
        <translation>Dieser Look konnte nicht auf das Foto angewendet werden. Das Bild ist unverändert.</translation>
    </message>
    <message>
        <source>This black-and-white version could not be made. The picture is unchanged.</source>
        <translation>Diese Schwarz-Weiß-Version konnte nicht erstellt werden. Das Bild ist unverändert.</translation>
    </message>
    <message>
        <source>Mine</source>
        <translation>Meine</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Umbenennen…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Rename look</source>
        <translation>Look umbenennen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Remove look</source>
        <translation>Look entfernen</translation>
    </message>
    <message>
        <source>Remove “%1” from your looks? Its file is deleted.</source>
        <translation>„%1“ aus deinen Looks entfernen? Die Datei wird gelöscht.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Kopiert</translation>
    </message>
    <message>
        <source>Could not drag the picture out: %1</source>
        <translation>Das Bild konnte nicht herausgezogen werden: %1</translation>
    </message>
</context>
<context>
    <name>drawlume::MainOptionsViewController</name>
    <message>
        <source>Import Photo</source>
        <translation>Foto importieren</translation>
    </message>
</context>
<context>
    <name>drawlume::MainWindow</name>
    <message>
        <source>The look is added. Open a photo to find it under “Mine”.</source>
        <translation>Der Look ist hinzugefügt. Öffne ein Foto, um ihn unter „Meine“ zu finden.</translation>
    </message>
</context>
<context>
    <name>drawlume::OwnLooks</name>
    <message>
        <source>There is no such look.</source>
        <translation>Diesen Look gibt es nicht.</translation>
    </message>
</context>
<context>
    <name>drawlume::RecentMenu</name>
    <message>
        <source>%1 (no longer there)</source>
        <translation>%1 (nicht mehr vorhanden)</translation>
    </message>
    <message>
        <source>Remove from the list</source>
        <translation>Aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Remove %1 from the list</source>
        <translation>%1 aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Import Photo…</source>
        <translation>Foto importieren …</translation>
    </message>
    <message>
        <source>No recent photos</source>
        <translation>Keine zuletzt geöffneten Fotos</translation>
    </message>
</context>
<context>
    <name>drawlume::SettingsContainer</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>drawlume::SettingsVC</name>
    <message>
        <source>Every look from the command line, in batches</source>
        <translation>Jeder Look auf der Kommandozeile, auch stapelweise</translation>
    </message>
    <message>
        <source>Share App</source>
        <translation>App teilen</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Image Credits: Freely Licensed Photos</source>
        <translation>Bildnachweise: frei lizenzierte Fotos</translation>
    </message>
    <message>
        <source>Rate Us Or Give Review</source>
        <translation>Bewerte uns oder schreib eine Rezension</translation>
    </message>
    <message>
        <source>Privacy Settings</source>
        <translation>Datenschutzeinstellungen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Send by E-mail…</source>
        <translation>Per E-Mail senden …</translation>
    </message>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
</context>
<context>
    <name>drawlume::ui::ImageView</name>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
</context>
<context>
    <name>drawlume::ui::ProgressOverlay</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>

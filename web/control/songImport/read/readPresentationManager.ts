// Presentation Manager songs (.sng, like SongBeamer's, told apart by content): XML with the
// credits in <attributes> and <verse id="Verse 1"> sections; a chorus sung three times is
// written out three times.

import { addWithRepeats, type WrittenSection } from "./readLabelledText";
import {
  childElement,
  childElements,
  childText,
  textContent,
  type XmlElement,
} from "./parseXmlTree";
import { SongBuilder, sectionFromLabel, type ImportedSong } from "./songRecord";

export const isPresentationManagerSong = (root: XmlElement) =>
  root.name === "song" && !!childElement(root, "verses") && !childElement(root, "lyrics");

export function readPresentationManager(root: XmlElement): ImportedSong {
  const song = new SongBuilder("presentationmanager");
  const attributes = childElement(root, "attributes");
  song.addTitle(childText(attributes, "title"));
  const author = childText(attributes, "author");
  if (author) song.addAuthor(author);
  song.copyright = childText(attributes, "copyright") || undefined;
  song.ccli = childText(attributes, "ccli_number") || undefined;
  const sections: WrittenSection[] = childElements(childElement(root, "verses")!, "verse").map(
    (verse) => {
      const id = (verse.attributes.id ?? "").trim();
      return {
        name: sectionFromLabel(id),
        heading: id,
        slides: [textContent(verse).split(/\r\n?|\n/)],
      };
    },
  );
  addWithRepeats(song, sections);
  return song.build();
}

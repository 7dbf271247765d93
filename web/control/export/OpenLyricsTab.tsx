// The OpenLyrics tab: the song, the programme's songs or the whole library's as OpenLyrics files
// (one file, or a zip of many), for any other song program to read.
import { useState } from "react";
import { FileDown } from "lucide-react";
import type { Item } from "../library/records";
import { downloadFile } from "./downloadFile";
import { fileSlug } from "./fileSlug";

type Props = { item: Item; programme: Item[]; programmeName: string; library: Item[] };

const songsOf = (items: readonly Item[]) => items.filter((i) => i.kind === "song");
const counted = (n: number) => `${n} chant${n < 2 ? "" : "s"}`;

async function download(title: string, songs: readonly Item[], single: boolean): Promise<void> {
  const now = Date.now();
  if (single) {
    const { openLyricsXml } = await import("./openLyricsXml");
    const xml = openLyricsXml(songs[0], now);
    downloadFile(new Blob([xml], { type: "application/xml" }), `${fileSlug(title)}.xml`);
    return;
  }
  const { openLyricsZip, openLyricsZipName } = await import("./openLyricsZip");
  downloadFile(await openLyricsZip(songs, now), openLyricsZipName(title));
}

export function OpenLyricsTab({ item, programme, programmeName, library }: Props) {
  const [busy, setBusy] = useState(false);
  const programmeSongs = songsOf(programme);
  const librarySongs = songsOf(library);
  const run = (title: string, songs: readonly Item[], single = false) => {
    setBusy(true);
    download(title, songs, single)
      .catch(() => undefined)
      .finally(() => setBusy(false));
  };
  return (
    <div className="space-y-4">
      <p className="text-sm text-[#9aa3b5]">
        OpenLyrics est le format ouvert d'échange de chants, lu par OpenLP et bien d'autres
        logiciels : titres, auteurs, droits, couplets et ordre de chant.
      </p>
      <div className="flex flex-wrap gap-2">
        <button
          type="button"
          className="btn-primary"
          disabled={busy || item.kind !== "song"}
          onClick={() => run(item.title, [item], true)}
        >
          <FileDown size={16} aria-hidden />
          Ce chant (.xml)
        </button>
        <button
          type="button"
          className="btn-soft"
          disabled={busy || programmeSongs.length === 0}
          onClick={() => run(programmeName, programmeSongs)}
        >
          <FileDown size={16} aria-hidden />
          Le programme ({counted(programmeSongs.length)}, .zip)
        </button>
        <button
          type="button"
          className="btn-soft"
          disabled={busy || librarySongs.length === 0}
          onClick={() => run("bibliotheque", librarySongs)}
        >
          <FileDown size={16} aria-hidden />
          Toute la bibliothèque ({counted(librarySongs.length)}, .zip)
        </button>
      </div>
    </div>
  );
}

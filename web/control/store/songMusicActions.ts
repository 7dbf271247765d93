// The band's view of the song on air: the stage displays' chords switch, and the song's transpose
// and capo. Both are in the live record, so every stage display follows at once; the transpose
// and capo are also kept with the song in the library, for the next time it is sung.

import type { SongMusic } from "../../sync/liveState";
import { CAPO_MAX_FRET, wrapSemitones } from "../../sync/readSongMusic";
import { isTransientItemId } from "../library/records";
import type { ControlActions } from "./controlState";
import type { LiveRecord } from "./liveRecord";
import { wrote, type StoreContext } from "./storeContext";

type SongMusicActions = Pick<ControlActions, "toggleStageChords" | "transposeSong" | "setSongCapo">;

/** The record without the fields that say "none", as the readers give it back. */
function cleanMusic(music: SongMusic): SongMusic | undefined {
  const clean: SongMusic = { ...music };
  if (!clean.transpose) delete clean.transpose;
  if (!clean.capo) delete clean.capo;
  return Object.keys(clean).length ? clean : undefined;
}

export function songMusicActions(
  { get, db, now, serial }: StoreContext,
  { refusedOnStandby, publishLive }: LiveRecord,
): SongMusicActions {
  /** Sets the live song's music: on air at once, then kept with the song. */
  function changeLiveMusic(change: (music: SongMusic) => SongMusic) {
    if (refusedOnStandby()) return;
    const { live, liveItemId, items } = get();
    const item = liveItemId === null ? undefined : items[liveItemId];
    if (!item || !live.item || live.item.id !== item.id) return;
    const music = cleanMusic(change(item.music ?? {}));
    const updated = { ...item, updatedAt: now() };
    if (music) updated.music = music;
    else delete updated.music;
    const summary = { ...live.item };
    if (music) summary.music = music;
    else delete summary.music;
    publishLive({ item: summary }, { items: { ...items, [item.id]: updated } });
    if (isTransientItemId(item.id)) return;
    void serial(async () => {
      if (await wrote(db.putItem(updated))) return true;
      get().notify("La tonalité n’a pas pu être enregistrée avec le chant", "warn");
      return false;
    });
  }

  return {
    toggleStageChords(on) {
      if (refusedOnStandby()) return;
      const { stage } = get().live;
      const shown = typeof on === "boolean" ? on : !stage.chords;
      const next = { ...stage };
      if (shown) next.chords = true;
      else delete next.chords;
      publishLive({ stage: next });
    },

    transposeSong(by) {
      if (!Number.isInteger(by)) return;
      changeLiveMusic((m) => ({ ...m, transpose: wrapSemitones((m.transpose ?? 0) + by) }));
    },

    setSongCapo(fret) {
      if (!Number.isInteger(fret) || fret < 0 || fret > CAPO_MAX_FRET) return;
      changeLiveMusic((m) => ({ ...m, capo: fret }));
    },
  };
}

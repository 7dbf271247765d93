// Where "Ouvrir le retour scène plein écran" leads.
//
// Outside a room the stage display sits at "/output/stage" on the same origin. A page opened with
// a `server` query parameter found its relay only through that parameter, so the link carries it
// along. Inside a cloud room the plain path would land on the cloud home: the link stays in the
// room and carries the room's view key when this browser holds it (a stage display needs no more
// than to read), else the remote's own access key, the one key a phone is known to hold and that
// also reads the room's live state.

const STAGE_DISPLAY_PATH = "/output/stage";

export type StageLinkContext = {
  /** The page's room id in cloud mode, none otherwise. */
  roomId?: string;
  /** The page's access key for that room, none when it has none. */
  accessKey?: string;
  /** The room's view key, when this browser saved it (its control room ran here). */
  viewKey?: string;
  /** The page address's query text, "?…" or empty. */
  search: string;
};

export function stageDisplayLink({ roomId, accessKey, viewKey, search }: StageLinkContext): string {
  if (roomId) {
    const key = viewKey ?? accessKey;
    const fragment = key ? `#k=${encodeURIComponent(key)}` : "";
    return `/r/${roomId}${STAGE_DISPLAY_PATH}${fragment}`;
  }
  const server = new URLSearchParams(search).get("server");
  return server === null
    ? STAGE_DISPLAY_PATH
    : `${STAGE_DISPLAY_PATH}?${new URLSearchParams({ server })}`;
}

// Placeholder until the media panel lands: the centre tab "media" mounts this component.
export default function MediaPanel() {
  return (
    <div className="glass grid h-full place-items-center text-sm text-[#7b849a]">
      Fonds & médias
    </div>
  );
}

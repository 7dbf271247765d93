// Placeholder until the Bible module lands: the centre tab "bible" mounts this component.
export default function BiblePanel() {
  return <div className="glass grid h-full place-items-center text-sm text-[#7b849a]">Bible</div>;
}

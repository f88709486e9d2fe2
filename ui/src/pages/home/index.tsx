// The home page: the selected files and folders, the file functions that apply to them, the
// form of the chosen function, and the facts of one selected path.

import { usePassingProps } from '../../state';
import { MainLayout } from '../frame';
import { CreatorEntry } from './creator_entry';
import { FileInfoModal } from './file_info_modal';
import { FunctionFormModal } from './form';
import { FunctionBar } from './function_bar';
import { FunctionFinderModal } from './function_finder_modal';
import './home.css';
import { useHomeEvents } from './home_events';
import { PathLanding } from './path_landing';
import { PathList } from './path_list';

export default function HomePage() {
  const { parsedPaths } = usePassingProps();
  useHomeEvents();
  return (
    <MainLayout>
      <div className="home-page">
        {parsedPaths.length === 0 ? <PathLanding /> : <PathList />}
        <FunctionBar />
        <div className="home-page-gap" />
        <CreatorEntry />
        <FileInfoModal />
        <FunctionFormModal />
        <FunctionFinderModal />
      </div>
    </MainLayout>
  );
}
